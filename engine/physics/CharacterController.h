#pragma once
// A capsule that game code walks around with Move.  It is always upright (the
// object's rotation does not turn it), is not pushed by the simulation, and
// stops against static colliders, kinematic rigidbodies and other controllers;
// dynamic rigidbodies and triggers do not block it.  For trigger callbacks it
// counts as having a rigidbody.
#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) { return (flags & flag) == flag; }

class CharacterController : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  /// End to end, caps included.
  float height = 2;
  /// Contacts whose normal is within this many degrees of up count as ground.
  float slopeLimit = 45;

  /// Moves the object by `motion`, sliding along what blocks it, and returns
  /// which sides touched something.  Does nothing (with a warning) when the
  /// controller is not in the physics world.
  CollisionFlags Move(Vector3 motion);
  /// Whether the last Move ended on ground.
  bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return collisionFlags_; }

  void DescribeShape(ColliderShape& out) const override;
  bool Describes(const ColliderShape& shape) const override;

 private:
  CollisionFlags collisionFlags_ = CollisionFlags::None;
};

}  // namespace engine
