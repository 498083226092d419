/*
 * Enters the collider into the current physics world when it is enabled and takes it out when it
 * is disabled or destroyed. Outside a world, queries return null, default bounds or the given
 * position.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this, false);
}

void Collider::OnEnable() { PhysicsWorld::Current().AddCollider(*this); }

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const { return world_ ? world_->AttachedBody(*this) : nullptr; }

Bounds Collider::bounds() const { return world_ ? world_->ColliderBounds(*this) : Bounds(); }

Vector3 Collider::ClosestPoint(Vector3 position) const {
  return world_ ? world_->ClosestPoint(*this, position) : position;
}

}  // namespace engine
