/*
 * Adds dust and a ragdoll fall to the base unit. The idle, walk and attack states run the base
 * behaviour first and then ask SetDust for their rate. Die lets the base handle the death before
 * the body goes limp.
 */
#include "game/battle/fighters/StickmanUnit.h"

#include "engine/log/Debug.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/battle/death/RagdollController.h"

namespace game {

void StickmanUnit::Start() {
  BaseUnit::Start();
  ragdollController = GetComponentInChildren<RagdollController>();
  if (!ragdollController)
    engine::Debug::LogError(engine::Format("StickmanUnit on '{0}': no RagdollController below it", gameObject().name()));
}

void StickmanUnit::IdleState() {
  BaseUnit::IdleState();
  SetDust(0);
}

void StickmanUnit::WalkState() {
  BaseUnit::WalkState();
  SetDust(WALK_DUST);
}

void StickmanUnit::AttackState() {
  BaseUnit::AttackState();
  SetDust(0);
}

void StickmanUnit::SetDust(float rate) {
  // Every frame asks; only a change is written.
  if (rate == dustRate) return;
  if (engine::ParticleSystem* p = particle.get()) {
    p->emission.rateOverTime = rate;
    // Stored only after a real write, so without a particle system the next call tries again.
    dustRate = rate;
  }
}

void StickmanUnit::Die() {
  BaseUnit::Die();
  if (RagdollController* r = ragdollController.get()) {
    r->ActivateRagdoll(true);
    r->PushToDirection();
  }
  // From here on the steps run even when no ragdoll was found.
  DisableAnimator();
  SetAgentDisabled(true);
  SetDeadMaterial();
}

}  // namespace game
