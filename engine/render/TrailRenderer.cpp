#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void TrailRenderer::Clear() {
  points_.clear();
  hasLaid_ = false;
  ++clearCount_;
}

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3Zero();
  return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::LateUpdate() {
  const double now = Engine::Current().time();
  const double life = std::max(0.0f, time);
  // Points are in birth order, so the expired ones are a prefix.
  auto firstKept = std::find_if(points_.begin(), points_.end(),
                                [&](const Point& p) { return now - p.birthTime <= life; });
  points_.erase(points_.begin(), firstKept);
  if (!emitting) return;
  Vector3 here = transform().position();
  // Measured from the last point laid, even once it has aged out, so an
  // object standing still lays nothing.
  if (hasLaid_ && Distance(lastLaid_, here) < minVertexDistance) return;
  points_.push_back({here, now});
  lastLaid_ = here;
  hasLaid_ = true;
}

}  // namespace engine
