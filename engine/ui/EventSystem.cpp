#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class Handler>
Handler* FindHandler(GameObject* from, GameObject** owner = nullptr) {
  for (GameObject* g = from; g; g = g->parent()) {
    for (auto& c : g->components())
      if (auto* h = detail::ComponentCast<Handler>(c.get()); h && c->isActiveAndEnabled()) {
        if (owner) *owner = g;
        return h;
      }
  }
  return nullptr;
}

}  // namespace

EventSystem& EventSystem::Current() { return Engine::Current().Module<EventSystem>(); }

// Pre-order walk gathering every graphic, active or not, with the canvas
// above it: later in the hierarchy draws on top.
void EventSystem::Gather(GameObject& g, Canvas* canvas, int groups, Tree& tree) {
  if (auto* c = g.GetComponent<Canvas>()) canvas = c;
  Groups here;
  for (const auto& c : g.components())
    if (auto* group = detail::ComponentCast<CanvasGroup>(c.get())) here.here.emplace_back(group);
  if (!here.here.empty()) {
    here.above = groups;
    groups = static_cast<int>(tree.groups.size());
    tree.groups.push_back(std::move(here));
  }
  if (auto* graphic = g.GetComponent<Graphic>())
    tree.drawn.push_back({graphic, g.GetComponent<RectTransform>(), canvas, groups});
  for (auto& child : g.children()) Gather(*child, canvas, groups, tree);
}

bool EventSystem::AllowsRaycasts(const Tree& tree, int groups) {
  // Nearest first; a group that ignores its parents ends the walk after its object.
  for (int i = groups; i >= 0; i = tree.groups[static_cast<std::size_t>(i)].above) {
    bool stop = false;
    for (const Ref<CanvasGroup>& r : tree.groups[static_cast<std::size_t>(i)].here) {
      const CanvasGroup* group = r.get();
      if (!group || !group->enabled()) continue;
      if (!group->blocksRaycasts) return false;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return true;
  }
  return true;
}

// The top-most hit: a higher canvas sorting order wins, then the later in
// drawing order.  Looked for from the last drawn back, so once something is
// hit only a graphic of a higher order can still win, and the rest are
// passed over on their order alone.
GameObject* EventSystem::RaycastUI(Vector2 screen) {
  GameObject* best = nullptr;
  int bestOrder = 0;
  EventSystem& self = Current();
  // Only the root trees that changed since the last look are gathered again.
  self.trees_.Update(Engine::Current(), [](GameObject& root, Tree& tree) {
    if (auto* canvas = root.GetComponent<Canvas>()) {
      tree.root = canvas;
      Gather(root, canvas, -1, tree);
    }
  });
  self.inOrder_.clear();
  self.trees_.ForEach([&self](const Tree& tree) {
    if (!tree.drawn.empty()) self.inOrder_.push_back(&tree);
  });
  for (auto t = self.inOrder_.rbegin(); t != self.inOrder_.rend(); ++t) {
    const Tree& tree = **t;
    // Under a world-space root no rect reaches the screen.
    const Canvas* root = tree.root.get();
    if (!root || !root->isScreenSpace()) continue;
    for (auto it = tree.drawn.rbegin(); it != tree.drawn.rend(); ++it) {
      const Drawn& d = *it;
      const Canvas* canvas = d.canvas.get();
      const int order = canvas ? canvas->sortingOrder : 0;
      if (best && order <= bestOrder) continue;
      Graphic* graphic = d.graphic.get();
      // Graphic::IsRaycastable, with the canvas groups above as gathered.
      if (!graphic || !graphic->gameObject().activeInHierarchy() || !graphic->isActiveAndEnabled() ||
          !graphic->raycastTarget || !AllowsRaycasts(tree, d.groups))
        continue;
      RectTransform* rect = d.rect.get();
      if (!rect || !rect->ContainsScreenPoint(screen)) continue;
      best = &graphic->gameObject();
      bestOrder = order;
    }
  }
  self.inOrder_.clear();  // the trees' places hold until their next update only
  return best;
}

void EventSystem::PointerDown(Vector2 screen) {
  GameObject* hit = RaycastUI(screen);
  hit_ = hit;
  overUI_ = hit != nullptr;
  data_ = PointerEventData{screen, screen, {0, 0}, hit};
  GameObject* clickOwner = nullptr;
  FindHandler<IPointerClickHandler>(hit, &clickOwner);
  clickOn_ = clickOwner;
  if (auto* h = FindHandler<IPointerDownHandler>(hit)) h->OnPointerDown(data_);
}

void EventSystem::PointerDrag(Vector2 screen) {
  data_.delta = screen - data_.position;
  data_.position = screen;
  if (auto* h = FindHandler<IDragHandler>(hit_.get())) h->OnDrag(data_);
}

void EventSystem::PointerUp(Vector2 screen) {
  data_.delta = screen - data_.position;
  data_.position = screen;
  GameObject* pressed = hit_.get();
  if (auto* h = FindHandler<IPointerUpHandler>(pressed)) h->OnPointerUp(data_);
  // A click needs the release over the same control the press began on.
  if (clickOn_) {
    GameObject* releaseOwner = nullptr;
    auto* h = FindHandler<IPointerClickHandler>(RaycastUI(screen), &releaseOwner);
    if (h && releaseOwner == clickOn_.get()) h->OnPointerClick(data_);
  }
  hit_ = nullptr;
  clickOn_ = nullptr;
}

}  // namespace engine
