#pragma once
#include "engine/render/ParticleSystem.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/battle/targeting/ISmashable.h"

namespace game {

class RagdollController;

/// Infantry: falls as a ragdoll when it dies, raises dust while walking, and
/// can be run over by the player's vehicle.
class StickmanUnit : public BaseUnit, public ISmashable {
 public:
  // Set by the template: the dust trail.
  engine::Ref<engine::ParticleSystem> particle;

  static constexpr float WALK_DUST = 15;

  /// Raises DeadEvent once; the ragdoll, its push, the animator, the agent
  /// and the dead material follow on every call (a body run over again is
  /// pushed again).
  void Die() override;
  void Smash() override { Die(); }

 protected:
  void Start() override;
  void IdleState() override;
  void WalkState() override;
  void AttackState() override;

 private:
  void SetDust(float rate);
  engine::Ref<RagdollController> ragdollController;
  /// The rate last written to the dust trail; none yet.
  float dustRate = -1;
};

}  // namespace game
