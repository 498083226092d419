#pragma once
// A ribbon left behind a moving object, as state for a front end: the points
// the object passed through (oldest first), each dropped `time` seconds of
// game time after it was laid.  A point is laid in LateUpdate, after the
// frame's movement, whenever the object has moved at least minVertexDistance
// from the last point laid (so one standing still lays nothing).  The front end draws from the newest point (t = 0)
// to the oldest (t = 1) with WidthAt(t) and colorGradient.Evaluate(t).
//
// Switching the object off keeps the points (they age out once it is back);
// an object taken from a pool should Clear its trail so it does not streak
// from where it was released.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  struct Point {
    Vector3 position;
    double birthTime;  // game time
  };

  /// Seconds a point stays.
  float time = 5;
  /// Whether new points are laid; the old ones still age out.
  bool emitting = true;
  float minVertexDistance = 0.1f;
  float startWidth = 1;
  float endWidth = 1;
  Gradient colorGradient;

  /// Drops every point (the front end watches clearCount).
  void Clear();

  std::span<const Point> points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  /// Oldest first; an index out of range gives the origin.
  Vector3 GetPosition(int index) const;
  /// Width at t along the trail, 0 at the newest point and 1 at the oldest.
  float WidthAt(float t) const { return Lerp(startWidth, endWidth, t); }
  std::uint32_t clearCount() const { return clearCount_; }

  void LateUpdate() override;

 private:
  std::vector<Point> points_;
  Vector3 lastLaid_{0, 0, 0};
  bool hasLaid_ = false;
  std::uint32_t clearCount_ = 0;
};

}  // namespace engine
