#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Capsule;
  out.center = center;
  out.radius = radius;
  out.height = height;
  out.direction = direction;
}

bool CapsuleCollider::Describes(const ColliderShape& shape) const {
  return shape.kind == ColliderShape::Kind::Capsule && shape.center == center && shape.radius == radius &&
         shape.height == height && shape.direction == direction;
}

}  // namespace engine
