#include "app/HeadlessPlayer.h"

#include <functional>

#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace app {

bool HeadlessPlayer::FindButton(const std::string& name, engine::Vector2& at) {
  engine::Engine& e = engine::Engine::Current();
  std::function<engine::GameObject*(engine::GameObject&)> find = [&](engine::GameObject& g) -> engine::GameObject* {
    if (!g.activeInHierarchy()) return nullptr;
    if (g.name() == name) return &g;
    for (auto& child : g.children())
      if (auto* f = find(*child)) return f;
    return nullptr;
  };
  for (engine::Scene* s : {&e.activeScene(), &e.persistentScene()})
    for (auto& root : s->roots()) {
      engine::GameObject* g = find(*root);
      if (!g) continue;
      auto* button = g->GetComponent<engine::Button>();
      auto* rect = g->GetComponent<engine::RectTransform>();
      if (!button || !rect || !button->IsInteractable()) continue;
      engine::Rect r = rect->ScreenRect();
      at = {r.x + r.width / 2, r.y + r.height / 2};
      // Only what a person could press: the button must be the top-most thing there.
      engine::GameObject* top = engine::EventSystem::RaycastUI(at);
      for (engine::GameObject* t = top; t; t = t->parent())
        if (t == g) return true;
    }
  return false;
}

void HeadlessPlayer::Tap(engine::Vector2 at) {
  engine::Pointer::Press(at);
  releasePending_ = true;
}

void HeadlessPlayer::BeforeFrame() {
  if (releasePending_) {
    engine::Pointer::Release();
    releasePending_ = false;
    return;
  }
  engine::Vector2 at;
  if (options_.acceptTerms && FindButton("AcceptButton", at)) Tap(at);
}

}  // namespace app
