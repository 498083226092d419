#pragma once
// Finds objects of the loaded scenes by name, as a test looks at a screen.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

/// The first object of that name in the active and the persistent scene, active or not.
inline engine::GameObject* Named(const std::string& name) {
  engine::Engine& e = engine::Engine::Current();
  std::function<engine::GameObject*(engine::GameObject&)> find = [&](engine::GameObject& g) -> engine::GameObject* {
    if (g.name() == name) return &g;
    for (auto& child : g.children())
      if (auto* f = find(*child)) return f;
    return nullptr;
  };
  for (engine::Scene* s : {&e.activeScene(), &e.persistentScene()})
    for (auto& root : s->roots())
      if (auto* g = find(*root)) return g;
  return nullptr;
}

/// The component T of the object of that name, or null.
template <class T>
T* NamedComponent(const std::string& name) {
  engine::GameObject* g = Named(name);
  return g ? g->GetComponent<T>() : nullptr;
}

/// Presses at the centre of a UI object and lets go a frame later, as a
/// player's finger would; whatever is on top there takes the press.
inline void Tap(engine::GameObject& g) {
  engine::Rect r = g.GetComponent<engine::RectTransform>()->ScreenRect();
  engine::Pointer::Press({r.x + r.width / 2, r.y + r.height / 2});
  engine::Engine::Current().Step();
  engine::Pointer::Release();
  engine::Engine::Current().Step();
}

}  // namespace testing_support
