#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct Best {
  GameObject* object = nullptr;
  int sortingOrder = 0;
  long drawIndex = -1;
};

// Later in the hierarchy draws on top; a higher canvas sorting order on top of that.
void Visit(GameObject& g, Vector2 screen, int sortingOrder, long& drawIndex, Best& best) {
  if (!g.activeInHierarchy()) return;
  if (auto* c = g.GetComponent<Canvas>()) sortingOrder = c->sortingOrder;
  ++drawIndex;
  if (auto* graphic = g.GetComponent<Graphic>(); graphic && graphic->IsRaycastable()) {
    auto* rect = g.GetComponent<RectTransform>();
    if (rect && rect->ContainsScreenPoint(screen) &&
        (!best.object || sortingOrder > best.sortingOrder ||
         (sortingOrder == best.sortingOrder && drawIndex > best.drawIndex)))
      best = {&g, sortingOrder, drawIndex};
  }
  for (auto& child : g.children()) Visit(*child, screen, sortingOrder, drawIndex, best);
}

template <class Handler>
Handler* FindHandler(GameObject* from, GameObject** owner = nullptr) {
  for (GameObject* g = from; g; g = g->parent()) {
    for (auto& c : g->components())
      if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->isActiveAndEnabled()) {
        if (owner) *owner = g;
        return h;
      }
  }
  return nullptr;
}

}  // namespace

EventSystem& EventSystem::Current() { return Engine::Current().Module<EventSystem>(); }

GameObject* EventSystem::RaycastUI(Vector2 screen) {
  Best best;
  long drawIndex = 0;
  Engine& e = Engine::Current();
  for (Scene* s : {&e.activeScene(), &e.persistentScene()})
    for (auto& root : s->roots())
      if (root->GetComponent<Canvas>()) Visit(*root, screen, 0, drawIndex, best);
  return best.object;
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
