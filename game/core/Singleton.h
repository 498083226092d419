#pragma once
// Base of the game's scene managers.  A manager is bound as the single
// service of its type in the container of the scene it lives in: when the
// scene's objects are injected, if it is active then (so it is found before its
// own creation step), and again at its creation step (a later one replaces an
// earlier one).  Instance resolves through the running engine's containers; a
// destroyed manager no longer resolves, and nothing outlives the engine.
#include "engine/core/Engine.h"

namespace game {

template <class T>
class Singleton : public engine::Component, public engine::ServiceProvider {
 public:
  static T* Instance() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? e->Service<T>() : nullptr;
  }

 protected:
  /// Derived classes that extend the creation step call this first.
  void Awake() override {
    if (engine::Scene* scene = gameObject().scene()) scene->container().BindInstance<T>(static_cast<T&>(*this));
  }

 private:
  void ProvideTo(engine::Container& container) final {
    if (gameObject().activeInHierarchy()) container.BindIfUnbound<T>(static_cast<T&>(*this));
  }
};

}  // namespace game
