#pragma once
// How the headless player and the run reach the game's managers: through the
// running engine's active scene container, which falls back to the one kept
// across loads.  What a manager does not offer is asked of the manager that
// has it (the level manager's current level, the windows manager's windows).
#include "engine/core/Engine.h"

namespace app {

/// The game's service of type T bound now, or null.
template <class T>
T* Service() {
  return engine::Engine::Current().activeScene().container().template Resolve<T>();
}

/// The service of type T while its object is active in the hierarchy, or null.
template <class T>
T* ShownService() {
  T* t = Service<T>();
  return t && t->gameObject().activeInHierarchy() ? t : nullptr;
}

}  // namespace app
