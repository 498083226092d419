#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// The convex hull of a set of points in the object's local frame.  Only
/// convex hulls are built: with `convex` off the collider logs a warning and
/// still uses the hull.  Without points it has no shape and is never hit.
class MeshCollider : public Collider {
 public:
  bool convex = true;

  void SetConvexPoints(std::vector<Vector3> points);
  const std::vector<Vector3>& convexPoints() const { return points_; }

  void DescribeShape(ColliderShape& out) const override;
  bool Describes(const ColliderShape& shape) const override;

 private:
  std::vector<Vector3> points_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
