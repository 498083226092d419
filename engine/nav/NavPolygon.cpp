#include "engine/nav/NavPolygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::nav_detail {

namespace {
// Edges shorter than this have no direction to measure across.
constexpr float SHORTEST_EDGE = 1e-4f;
}  // namespace

Outline::Outline(const float* p, int count) {
  if (count < 3 || count > MAX_CORNERS) return;
  // Twice the signed area: positive when the corners run counter-clockwise
  // with x to the right and z up, and then the inside is left of each edge.
  float area = 0;
  for (int i = 0, j = count - 1; i < count; j = i++) area += p[3 * j] * p[3 * i + 2] - p[3 * i] * p[3 * j + 2];
  if (!(std::abs(area) > 0)) return;
  const float sign = area > 0 ? 1.0f : -1.0f;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const float ex = p[3 * i] - p[3 * j], ez = p[3 * i + 2] - p[3 * j + 2];
    const float length = std::sqrt(ex * ex + ez * ez);
    if (!(length >= SHORTEST_EDGE)) return;
    nx_[i] = -sign * ez / length;
    nz_[i] = sign * ex / length;
    offset_[i] = nx_[i] * p[3 * j] + nz_[i] * p[3 * j + 2];
  }
  edges_ = count;
}

float Outline::Inset(float x, float z) const {
  if (edges_ == 0 || !std::isfinite(x) || !std::isfinite(z)) return -std::numeric_limits<float>::infinity();
  float least = std::numeric_limits<float>::infinity();
  for (int i = 0; i < edges_; ++i) least = std::min(least, nx_[i] * x + nz_[i] * z - offset_[i]);
  return least;
}

bool Outline::Excludes(const float* corners, int count, float slack) const {
  for (int i = 0; i < edges_; ++i) {
    bool beyond = true;
    for (int k = 0; k < count && beyond; ++k)
      beyond = nx_[i] * corners[3 * k] + nz_[i] * corners[3 * k + 2] - offset_[i] <= slack;
    if (beyond) return true;
  }
  return false;
}

bool Apart(const float* a, int countA, const float* b, int countB, float slack) {
  return Outline(a, countA).Excludes(b, countB, slack) || Outline(b, countB).Excludes(a, countA, slack);
}

}  // namespace engine::nav_detail
