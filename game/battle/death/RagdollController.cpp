#include "game/battle/death/RagdollController.h"

#include "game/battle/level/BattleLayers.h"

namespace game {

void RagdollController::Awake() {
  rigidbodies.clear();
  capsuleColliders.clear();
  characterControllers.clear();
  for (auto* b : GetComponentsInChildren<engine::Rigidbody>(true)) rigidbodies.emplace_back(b);
  for (auto* c : GetComponentsInChildren<engine::CapsuleCollider>(true)) capsuleColliders.emplace_back(c);
  for (auto* c : GetComponentsInChildren<engine::CharacterController>(true)) characterControllers.emplace_back(c);
  // The bones belong to the remains: once the figure falls they meet only
  // the ground and the walls.
  for (auto& b : rigidbodies) b->gameObject().layer = REMAINS_LAYER;
  for (auto& c : capsuleColliders) c->gameObject().layer = REMAINS_LAYER;
  ActivateRagdoll(false);
}

// A living figure's bodies are kinematic and have no colliders, so they touch
// nothing; they stay out of the physics world until the figure falls.
void RagdollController::ActivateRagdoll(bool flag) {
  for (auto& b : rigidbodies)
    if (b) {
      b->isKinematic = !flag;
      b->SetEnabled(flag);
    }
  for (auto& c : capsuleColliders)
    if (c) c->SetEnabled(flag);
  for (auto& c : characterControllers)
    if (c) c->SetEnabled(flag);
  if (flag)
    if (engine::Collider* living = capsuleCollider.get()) living->SetEnabled(false);
}

void RagdollController::PushToDirection() {
  if (rigidbodies.empty() || !rigidbodies.front()) return;
  float mass = mainRb ? mainRb->mass : 1.0f;
  rigidbodies.front()->AddForce((transform().up() - transform().forward()) * mass * PUSH, engine::ForceMode::Impulse);
}

}  // namespace game
