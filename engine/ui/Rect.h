#pragma once
// An axis-aligned rectangle: x, y is its minimum corner.
#include "engine/math/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 position() const { return Vector2(x, y); }
  Vector2 size() const { return Vector2(width, height); }
  Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
  /// Minimum edges inside, maximum edges outside, so touching rects share no point.
  bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
