#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/ProjectileData.h"

namespace game {

/// A shot thrown by the physics simulation instead of on an arc; kept for
/// content that may want one.  Launching it does nothing yet.
class PhysicsProjectile : public engine::Component {
 public:
  // Set by the template that builds the object.
  ProjectileData projectileData;
  engine::Ref<engine::Rigidbody> rigidbody;
  int damage = 0;

  void Init() {}
};

}  // namespace game
