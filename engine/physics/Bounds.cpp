/*
 * Boxes are stored as centre and half-size, while the tests here compare corners, which they
 * derive afresh on each call.
 */
#include "engine/physics/Bounds.h"

namespace engine {

// Corners (0,0,0) and (4,2,2) give centre (2,1,1) and extents (2,1,1).
void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  center = (min + max) * 0.5f;
  extents = (max - min) * 0.5f;
}

bool Bounds::Contains(Vector3 point) const {
  Vector3 lo = min(), hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
         point.z <= hi.z;
}

// Boxes that merely touch count as intersecting, since the comparisons include equality.
bool Bounds::Intersects(const Bounds& other) const {
  Vector3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
  Vector3 lo = min(), hi = max();
  return Vector3(Clamp(point.x, lo.x, hi.x), Clamp(point.y, lo.y, hi.y), Clamp(point.z, lo.z, hi.z));
}

}  // namespace engine
