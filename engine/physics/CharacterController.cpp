#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/log/Debug.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

CollisionFlags CharacterController::Move(Vector3 motion) {
  if (!inPhysicsWorld()) {
    Debug::LogWarning(Format("CharacterController.Move called on inactive controller '{0}'", name()));
    return CollisionFlags::None;
  }
  // A NaN or infinite component would spread into the object's position, so such a move is dropped
  // and the previous flags stay.
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
    Debug::LogWarning(Format("CharacterController '{0}': ignoring a move of {1}", name(), motion));
    return collisionFlags_;
  }
  collisionFlags_ = PhysicsWorld::Current().MoveCharacter(*this, motion);
  return collisionFlags_;
}

void CharacterController::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Capsule;
  out.center = center;
  out.radius = radius;
  out.height = height;
  out.direction = 1;
  out.upright = true;
}

bool CharacterController::Describes(const ColliderShape& shape) const {
  return shape.kind == ColliderShape::Kind::Capsule && shape.center == center && shape.radius == radius &&
         shape.height == height && shape.direction == 1 && shape.upright;
}

}  // namespace engine
