/*
 * Describes a sphere to the physics code by its unscaled centre and radius.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Sphere;
  out.center = center;
  out.radius = radius;
}

}  // namespace engine
