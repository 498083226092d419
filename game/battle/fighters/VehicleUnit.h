#pragma once
#include "engine/physics/BoxCollider.h"
#include "game/battle/fighters/BaseUnit.h"

namespace game {

class VehiclePartManager;

/// A vehicle: at its death the wreck parts fly off and an explosion is left
/// where it stood.
class VehicleUnit : public BaseUnit {
 public:
  static constexpr const char* EXPLOSION_POOL = "Explosion With Area";

  /// Raises DeadEvent once; the animator, the agent, the dead material, the
  /// wreck parts (once), the body collider and the explosion follow on every
  /// call.
  void Die() override;

 protected:
  void Awake() override;

  engine::Ref<VehiclePartManager> partManager;
  engine::Ref<engine::BoxCollider> boxCollider;
};

}  // namespace game
