#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; the radius grows with the largest axis of the lossy scale.
class SphereCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;

  void DescribeShape(ColliderShape& out) const override;
  bool Describes(const ColliderShape& shape) const override;
};

}  // namespace engine
