#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace game {

/// A figure's ragdoll: kinematic, without colliders and out of the physics
/// world while the figure lives; at death its bodies fall and the living
/// figure's collider goes.  Its bones are on REMAINS_LAYER.
/// It sits on a child of the figure, so the living collider is not its own.
class RagdollController : public engine::Component {
 public:
  // Set by the template that builds the object.
  /// Its mass scales the push.
  engine::Ref<engine::Rigidbody> mainRb;
  /// The collider of the living figure.
  engine::Ref<engine::Collider> capsuleCollider;

  static constexpr float PUSH = 10;

  void ActivateRagdoll(bool flag);
  /// An impulse up and back along the controller's own axes.
  void PushToDirection();

  const std::vector<engine::Ref<engine::Rigidbody>>& Rigidbodies() const { return rigidbodies; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
  std::vector<engine::Ref<engine::CapsuleCollider>> capsuleColliders;
  std::vector<engine::Ref<engine::CharacterController>> characterControllers;
};

}  // namespace game
