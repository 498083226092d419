#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Sphere;
  out.center = center;
  out.radius = radius;
}

bool SphereCollider::Describes(const ColliderShape& shape) const {
  return shape.kind == ColliderShape::Kind::Sphere && shape.center == center && shape.radius == radius;
}

}  // namespace engine
