#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/ProjectileData.h"

namespace game {

/// A shot for the physics simulation to throw instead of flying an arc: its
/// data, its body (the rigid body on its object, taken at creation) and its
/// damage.  Nothing launches one yet, and launching it does nothing.
class PhysicsProjectile : public engine::Component {
 public:
  ProjectileData projectileData;
  engine::Ref<engine::Rigidbody> rigidbody;
  int damage = 0;

  void Init() {}

 protected:
  void Awake() override {
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
  }
};

}  // namespace game
