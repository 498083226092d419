#pragma once
// Trigger callbacks.  A component that wants them inherits this next to
// Component:
//   class Mine : public engine::Component, public engine::TriggerListener { ... };
// After each fixed step the physics world calls them on every enabled listener
// of both objects of a pair that starts or stops touching, where at least one
// collider is a trigger and at least one of the two has a rigidbody (or is a
// character controller).  The other collider is valid for the call only; keep a
// Ref<Collider> to hold on to it.
namespace engine {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener();
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
};

}  // namespace engine
