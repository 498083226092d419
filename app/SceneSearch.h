#pragma once
// How the headless player and the run reach the game's managers: through the
// running engine's active scene container, which falls back to the one kept
// across loads.  What a manager does not offer is asked of the manager that
// has it (the level manager's current level, the windows manager's windows).
#include "engine/core/Engine.h"
#include "engine/core/HierarchyStamp.h"
#include "engine/core/Ref.h"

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

/// Service<T>() for a caller that asks every frame: the answer is kept while
/// it is alive and the hierarchy has not changed (a manager is bound as its
/// object or component joins a scene, and a new scene is a change), and asked
/// again each time while there is none (one may be bound when its object is
/// first switched on).
template <class T>
class KeptService {
 public:
  T* get() {
    const std::uint64_t version = engine::Engine::Current().hierarchyVersion();
    if (!service_ || !at_.Holds(version)) {
      service_ = Service<T>();
      at_.Take(version);
    }
    return service_.get();
  }

 private:
  engine::Ref<T> service_;
  engine::HierarchyStamp at_;
};

}  // namespace app
