#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  SyncLocalPosition();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  SyncLocalPosition();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  SyncLocalPosition();
}

void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  SyncLocalPosition();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  SyncLocalPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  SyncLocalPosition();
}

Vector3 RectTransform::localScale() const { return transform().localScale(); }

void RectTransform::SetLocalScale(Vector3 s) { transform().SetLocalScale(s); }

const RectTransform::Links& RectTransform::Linked() const {
  // Without a running engine there is no version to go by: looked up each time.
  const Engine* e = Engine::TryCurrent();
  if (e && links_.at.Holds(e->hierarchyVersion())) return links_;
  links_ = Links{};
  GameObject* p = gameObject().parent();
  links_.parent = p ? p->GetComponent<RectTransform>() : nullptr;
  auto* c = GetComponent<Canvas>();
  links_.rootCanvasHere = c && c->isRootCanvas() ? c : nullptr;
  if (e) links_.at.Take(e->hierarchyVersion());
  return links_;
}

const RectTransform::Links& RectTransform::LinkedToScreen() const {
  Linked();
  if (links_.chainKnown) return links_;
  // The top-most canvas above, if every object on the way has a rect.
  links_.chainKnown = Engine::TryCurrent() != nullptr;  // else looked up each time, as above
  links_.chain.assign(1, Ref<RectTransform>(const_cast<RectTransform*>(this)));
  Canvas* canvas = nullptr;
  std::size_t canvasAt = 0;
  bool linked = true;  // every object so far has a rect
  for (const GameObject* g = &gameObject(); g; g = g->parent()) {
    if (g != &gameObject() && linked) {
      if (auto* r = g->GetComponent<RectTransform>()) links_.chain.emplace_back(r);
      else linked = false;
    }
    if (auto* c = g->GetComponent<Canvas>()) {
      canvas = c;
      canvasAt = links_.chain.size() - 1;
      if (!linked) {  // a canvas above the gap: no rect reaches it
        canvas = nullptr;
        break;
      }
    }
  }
  links_.chain.resize(canvas ? canvasAt + 1 : 0);
  links_.screenCanvas = canvas;
  return links_;
}

RectTransform* RectTransform::parentRectTransform() const { return Linked().parent.get(); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* root = nullptr;
  for (GameObject* g = &gameObject(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) root = c;
  return root;
}

Canvas* RectTransform::DrivingCanvas(const Links& links) {
  Canvas* c = links.rootCanvasHere.get();
  return c && c->isScreenSpace() ? c : nullptr;
}

Vector2 RectTransform::Size() const {
  const Links& links = Linked();
  if (Canvas* c = DrivingCanvas(links)) return c->ScreenSizeInUnits();
  const RectTransform* p = links.parent.get();
  return SizeIn(p ? p->Size() : Vector2(0, 0));
}

Vector2 RectTransform::ParentSize() const {
  const RectTransform* p = parentRectTransform();
  return p ? p->Size() : Vector2(0, 0);
}

Rect RectTransform::RectOfSize(Vector2 size) const { return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y}; }

Vector2 RectTransform::SizeIn(Vector2 parentSize) const { return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_; }

Rect RectTransform::rect() const { return RectOfSize(Size()); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 parent = ParentSize();
  int i = axis == Axis::Horizontal ? 0 : 1;
  sizeDelta_[i] = size - parent[i] * (anchorMax_[i] - anchorMin_[i]);
  SyncLocalPosition();
}

Vector2 RectTransform::PivotInParent(const Rect& parentRect) const {
  Vector2 reference = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parentRect.position() + parentRect.size() * reference + anchoredPosition_;
}

void RectTransform::SyncLocalPosition() {
  const Links& links = Linked();
  if (DrivingCanvas(links)) return;
  Vector3 local = transform().localPosition();
  Vector2 p = anchoredPosition_;
  if (const RectTransform* parent = links.parent.get()) p = PivotInParent(parent->rect());
  transform().SetLocalPosition(Vector3(p.x, p.y, local.z));
}

Rect RectTransform::ScreenRect() const {
  // The elements from this one up to the canvas that sizes them all: the
  // top-most canvas above, if it is on the screen and every object on the way
  // has a rect.  The scratch list is reused: nothing here asks for another
  // screen rect.
  const Links& links = LinkedToScreen();
  const Canvas* canvas = links.screenCanvas.get();
  if (!canvas || !canvas->isScreenSpace()) return Rect{};
  const std::vector<Ref<RectTransform>>& chain = links.chain;
  thread_local std::vector<Rect> rects;
  // Their rects from the top down, each from its parent's, as rect() works them out.
  rects.assign(chain.size(), Rect{});
  rects.back() = chain.back()->RectOfSize(canvas->ScreenSizeInUnits());
  for (std::size_t i = chain.size() - 1; i-- > 0;) rects[i] = chain[i]->RectOfSize(chain[i]->SizeIn(rects[i + 1].size()));

  Vector2 lo = rects.front().position();
  Vector2 hi = lo + rects.front().size();
  // Carry the corners up element by element into the root canvas's units.
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    Vector2 origin = chain[i]->PivotInParent(rects[i + 1]);
    Vector3 scale = chain[i]->transform().localScale();
    Vector2 s(scale.x, scale.y);
    lo = origin + s * lo;
    hi = origin + s * hi;
  }
  const Rect& root = rects.back();
  float s = canvas->EffectiveScaleFactor();
  Vector2 a = (lo - root.position()) * s;
  Vector2 b = (hi - root.position()) * s;
  // A negative scale flips the corners.
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return Rect{x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  Rect r = ScreenRect();
  return r.width > 0 && r.height > 0 && r.Contains(screenPoint);
}

}  // namespace engine
