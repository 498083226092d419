#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` around `center`, both in the object's local frame.
class BoxCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

  void DescribeShape(ColliderShape& out) const override;
  bool Describes(const ColliderShape& shape) const override;
};

}  // namespace engine
