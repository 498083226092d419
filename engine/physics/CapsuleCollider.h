#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis.  `height` is end to end, caps included; below
/// twice the radius the capsule is a sphere.  The radius scales with the
/// larger of the two other axes of the lossy scale, the height with its own.
class CapsuleCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;
  /// 0, 1, 2 = x, y, z.
  int direction = 1;

  void DescribeShape(ColliderShape& out) const override;
  bool Describes(const ColliderShape& shape) const override;
};

}  // namespace engine
