#pragma once
#include "engine/physics/BoxCollider.h"
#include "game/battle/targeting/TargetHolder.h"

namespace game {

/// The holder of army units, towers and bosses: its range is the unit's
/// attack distance plus a random -2..1 drawn once, and at the attack start it
/// lists every fighter of the other side that the registry holds.
class UnitTargetHolder : public TargetHolder {
 public:
  static constexpr int RADIUS_SPREAD_MIN = -2;
  static constexpr int RADIUS_SPREAD_MAX_EXCLUSIVE = 2;
  /// What a boss's reveal does to the Kaiju and camp kinds' range and trigger length.
  static constexpr float BOSS_STRETCH = 10;

  void AddTargets() override;
  engine::BoxCollider* TriggerCollider() const { return triggerCollider.get(); }

 protected:
  void InitTrigger() override;
  /// The Kaiju and camp kinds: the range and the trigger's length along z
  /// grow tenfold.
  void IncreaseColliderSize(IAlive& boss);

  engine::Ref<engine::BoxCollider> triggerCollider;
};

}  // namespace game
