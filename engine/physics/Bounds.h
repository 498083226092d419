#pragma once
// An axis-aligned box in world space, as a collider reports its extent.
#include "engine/math/Math.h"

namespace engine {

class Bounds {
 public:
  Bounds() = default;
  Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

  Vector3 center{0, 0, 0};
  /// Half the size.
  Vector3 extents{0, 0, 0};

  Vector3 size() const { return extents * 2.0f; }
  void SetSize(Vector3 size) { extents = size * 0.5f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max);

  /// Points on the faces count as inside.
  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;
  /// The point of the box nearest to `point` (the point itself when inside).
  Vector3 ClosestPoint(Vector3 point) const;
};

}  // namespace engine
