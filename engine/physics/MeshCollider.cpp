#include "engine/physics/MeshCollider.h"

#include <utility>

namespace engine {

void MeshCollider::SetConvexPoints(std::vector<Vector3> points) {
  points_ = std::move(points);
  ++revision_;
}

void MeshCollider::DescribeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::ConvexHull;
  out.points = &points_;
  out.pointsRevision = revision_;
  out.convex = convex;
}

bool MeshCollider::Describes(const ColliderShape& shape) const {
  return shape.kind == ColliderShape::Kind::ConvexHull && shape.pointsRevision == revision_ && shape.convex == convex;
}

}  // namespace engine
