#pragma once
// A half-line in world space, as a camera casts it through a screen point.
#include "engine/math/Math.h"

namespace engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  /// Unit length (or zero for a ray with no direction).
  Vector3 direction{0, 0, 1};

  Ray() = default;
  Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(Normalized(direction)) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
