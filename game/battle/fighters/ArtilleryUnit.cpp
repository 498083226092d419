/*
 * Plays the clip for each state its vehicle passes on and lets the figure fall at death. It has no
 * update of its own: UpdateState and Die act only when called, as Artillery does, on the
 * components found in Awake.
 */
#include "game/battle/fighters/ArtilleryUnit.h"

#include "engine/log/Debug.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/death/RagdollController.h"
#include "game/battle/death/StickmanMaterialSwapper.h"

namespace game {

void ArtilleryUnit::Awake() {
  animationManager = GetComponent<AnimationManager>();
  ragdollController = GetComponentInChildren<RagdollController>();
  materialSwapper = GetComponentInChildren<StickmanMaterialSwapper>();
  if (!animationManager || !ragdollController || !materialSwapper)
    engine::Debug::LogError(engine::Format(
        "ArtilleryUnit on '{0}': needs an AnimationManager, and a RagdollController and a StickmanMaterialSwapper below it",
        gameObject().name()));
}

void ArtilleryUnit::UpdateState(UnitState newState) {
  // Recorded before the check below, so currentState is right even without an AnimationManager.
  currentState = newState;
  AnimationManager* a = animationManager.get();
  if (!a) return;
  switch (newState) {
    case UnitState::Idle:
      // SetAnimation ignores the state it was asked for last, so passing the same state again does
      // not restart the clip.
      a->SetAnimation(AnimationManager::IDLE_HASH);
      break;
    case UnitState::Walk:
      a->SetAnimation(AnimationManager::WALK_HASH);
      break;
    case UnitState::Attack:
      a->SetAnimation(AnimationManager::ATTACK_HASH);
      break;
    case UnitState::Victory:
      a->SetAnimation(AnimationManager::VICTORY_HASH);
      break;
    case UnitState::Prepare:
      break;
  }
}

void ArtilleryUnit::Die() {
  if (RagdollController* r = ragdollController.get()) r->ActivateRagdoll(true);
  // An animator left running would go on posing the bones that the ragdoll now moves.
  if (AnimationManager* a = animationManager.get()) a->DisableAnimator();
  if (StickmanMaterialSwapper* s = materialSwapper.get()) s->SetDeadMaterial();
}

}  // namespace game
