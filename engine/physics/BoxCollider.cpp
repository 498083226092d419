#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Box;
  out.center = center;
  out.size = size;
}

bool BoxCollider::Describes(const ColliderShape& shape) const {
  return shape.kind == ColliderShape::Kind::Box && shape.center == center && shape.size == size;
}

}  // namespace engine
