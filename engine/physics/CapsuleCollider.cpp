/*
 * Copies the capsule's local fields as they stand, without scaling or limiting the height.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Capsule;
  out.center = center;
  out.radius = radius;
  out.height = height;
  out.direction = direction;
}

}  // namespace engine
