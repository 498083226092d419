#pragma once
// Finds objects of the loaded scenes by name, as a test looks at a screen.
#include <functional>
#include <string>

#include "engine/core/Engine.h"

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

}  // namespace testing_support
