#pragma once
// Component: behaviour attached to a GameObject and driven by the engine.
//
// Lifecycle, in this order:
//   Awake        once, when the object is first active in a loaded scene (after
//                injection; for a scene load, every object is built first, then
//                the container injects, then Awake/OnEnable run in creation order)
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before the component's first Update (at the start of the
//                next frame)
//   FixedUpdate  every fixed step (0.02 s of game time), before Update
//   Update       every frame
//   LateUpdate   every frame, after routines, animation and tweens
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    once, when destroyed (only if Awake ran)
//   OnApplicationFocus(bool) when the application gains or loses focus
// Deactivating the object stops its routines; disabling only the component
// does not.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Container;
class Engine;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Starts a routine whose first step runs now.  Routines of a switched-off
  /// object do not start (like the engine they imitate).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllRoutines();
  /// Starts an owner-bound task: it survives the object being switched off
  /// and is cancelled when the component is destroyed.
  RoutineHandle StartTask(Routine routine);
  /// Runs `action` after `milliseconds` of real time, unless this component is
  /// destroyed first.
  void DelayCall(double milliseconds, std::function<void()> action);

  /// Fills injected fields from the container (override to resolve services).
  virtual void Inject(Container&) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Left as they are, these three tell the engine so; it stops calling them.
  virtual void FixedUpdate() { quiet_ |= 1u << FIXED_UPDATE; }
  virtual void Update() { quiet_ |= 1u << UPDATE; }
  virtual void LateUpdate() { quiet_ |= 1u << LATE_UPDATE; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool) {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  mutable Transform* transform_ = nullptr;  // the object's, once read
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // between OnEnable and OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  std::uint64_t order_ = 0;       // creation order
  std::size_t registrySlot_ = 0;  // index in the engine's update list
  bool registered_ = false;
  // The per-frame callbacks, the engine's call lists.
  enum : unsigned { FIXED_UPDATE, UPDATE, LATE_UPDATE, CALLBACKS };
  std::uint8_t listed_ = 0;   // bit k: in the engine's call list k
  std::uint8_t quiet_ = 0;    // bit k: callback k is the base one, which does nothing
  std::uint8_t resting_ = 0;  // bit k: callback k has nothing to do until woken (Engine::RestUpdate)
  /// The engine's routine states this component started that the engine
  /// still holds (none: stopping its routines has nothing to look for).
  std::uint32_t routines_ = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
// Read many times a frame by every fighter: inline, and kept (an object's
// transform lives as long as the object).
inline Transform& Component::transform() const {
  if (!transform_) transform_ = &gameObject_->transform();
  return *transform_;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
