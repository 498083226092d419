/*
 * Hands the box's local centre and size over unscaled.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Box;
  out.center = center;
  out.size = size;
}

}  // namespace engine
