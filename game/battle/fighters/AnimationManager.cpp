#include "game/battle/fighters/AnimationManager.h"

#include "engine/log/Debug.h"

namespace game {

void AnimationManager::Awake() {
  animator = GetComponent<engine::Animator>();
  if (!animator)
    engine::Debug::LogError(engine::Format("AnimationManager on '{0}': no Animator on the object", gameObject().name()));
}

void AnimationManager::SetAnimation(int hash) {
  if (hash == previousAnimHash) return;
  previousAnimHash = hash;
  engine::Animator* a = animator.get();
  if (!a) return;
  // Controllers have no speed parameters, so the attack state's use of
  // "attackSpeed" is applied here: the gun fires as often as the clip runs.
  float attackSpeed = a->GetFloat(ATTACK_SPEED_HASH);
  a->speed = hash == ATTACK_HASH && attackSpeed > 0 ? attackSpeed : 1.0f;
  a->CrossFade(hash, TRANSITION, 0);
}

void AnimationManager::DisableAnimator() {
  if (engine::Animator* a = animator.get()) a->SetEnabled(false);
}

void AnimationManager::Shoot() {
  if (ShootProjectile.ListenerCount() > 0) ShootProjectile();
}

bool AnimationManager::OnAnimationEvent(std::string_view function, const engine::AnimationEvent&) {
  if (function != "Shoot") return false;
  Shoot();
  return true;
}

}  // namespace game
