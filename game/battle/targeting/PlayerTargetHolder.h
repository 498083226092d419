#pragma once
#include "engine/physics/SphereCollider.h"
#include "game/battle/targeting/TargetHolder.h"

namespace game {

/// The player's vehicle's holder: its range is the vehicle's attack distance
/// with no random part, it lists every enemy at the attack start, and a
/// boss's reveal widens it tenfold.
class PlayerTargetHolder : public TargetHolder {
 public:
  static constexpr float PLAYER_BOSS_RANGE_FACTOR = 10;

  void AddTargets() override;
  engine::SphereCollider* TriggerCollider() const { return triggerCollider.get(); }

 protected:
  void InitTrigger() override;
  float BossRangeFactor() const override { return PLAYER_BOSS_RANGE_FACTOR; }

 private:
  engine::Ref<engine::SphereCollider> triggerCollider;
};

}  // namespace game
