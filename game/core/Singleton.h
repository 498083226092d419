#pragma once
// Base of the game's scene managers.  A manager is bound as the single
// service of its type in the container of the scene it lives in: when the
// scene's objects are injected, if it is active then (so it is found before its
// own creation step), and again at its creation step (a later one replaces an
// earlier one).  Instance resolves through the running engine's containers; a
// destroyed manager no longer resolves, and nothing outlives the engine.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"

namespace game {

/// The scenes of the running engine whose containers hold the managers, in
/// the order they are searched: the active one, then the one kept across
/// loads; both null when no engine runs.  Out of line, so that the managers'
/// headers need not take the whole engine.
std::array<engine::Scene*, 2> ServiceScenes();

/// The live T bound in the running engine's containers, or null.
template <class T>
T* BoundService() {
  for (engine::Scene* scene : ServiceScenes())
    if (T* t = scene ? scene->container().template Resolve<T>() : nullptr) return t;
  return nullptr;
}

/// Binds `self` as the one T in the container of the scene it lives in; it
/// moves with its object when that is kept across loads.
template <class T>
void BindService(T& self) {
  if (engine::Scene* scene = self.gameObject().scene()) scene->container().template BindInstance<T>(self);
}

/// Forgets `self` as the one T at once, though its object may live to the end of the frame.
template <class T>
void ForgetService(T& self) {
  if (engine::Scene* scene = self.gameObject().scene()) scene->container().Unbind(self);
}

/// Offers `self` as the one T of the container injecting its scene, when its
/// object is active then and no live T is bound there yet (the first stays).
template <class T>
void ProvideService(T& self, engine::Container& container) {
  if (self.gameObject().activeInHierarchy()) container.template BindIfUnbound<T>(self);
}

/// For a scene's single object that has a base of its own (a bar, a model, a
/// counter): offered to its scene's container when the scene is injected, as
/// a manager is.
template <class T>
class SceneService : public engine::ServiceProvider {
 public:
  static T* Instance() { return BoundService<T>(); }

 private:
  void ProvideTo(engine::Container& container) final { ProvideService(static_cast<T&>(*this), container); }
};

/// A manager is bound as T and, where it is the T, also as each interface in
/// Faces it implements, so a lower area can ask for an interface it declares.
template <class T, class... Faces>
class Singleton : public engine::Component, public engine::ServiceProvider {
 public:
  static T* Instance() { return BoundService<T>(); }

 protected:
  /// Derived classes that extend the creation step call this first.
  void Awake() override {
    BindService(static_cast<T&>(*this));
    if (engine::Scene* scene = gameObject().scene()) BindFaces(scene->container());
  }

 private:
  void ProvideTo(engine::Container& container) final {
    ProvideService(static_cast<T&>(*this), container);
    if (container.template Resolve<T>() == this) BindFaces(container);
  }
  void BindFaces(engine::Container& container) { (container.template BindAs<Faces>(static_cast<T&>(*this)), ...); }
};

}  // namespace game
