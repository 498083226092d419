#pragma once
#include "engine/core/Component.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class Disabler;

/// A piece of a vehicle that flies off when the vehicle is destroyed.  Until
/// then it rides along: kinematic, its convex collider a trigger, both out of
/// the physics world.  It is on REMAINS_LAYER.
class VehiclePart : public engine::Component {
 public:
  static constexpr float PUSH = 10;
  /// Tilt range of a flying part, whole degrees, upper end excluded.
  static constexpr int MIN_PITCH = -35;
  static constexpr int MAX_PITCH_EXCLUSIVE = 35;

  /// Detaches, falls, tilts, is pushed up and starts its removal.
  void Explode();
  /// A random pitch for a flying part: a whole number from -35 to 34.
  static int RandomPitch();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::MeshCollider> meshCollider;
  engine::Ref<Disabler> disabler;
};

}  // namespace game
