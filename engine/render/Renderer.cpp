/*
 * Keeps the material list from being empty and turns a local box into a world one.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Renderer::Renderer() : materials_(1) {}

void Renderer::SetMaterials(std::vector<Material> materials) {
  materials_ = std::move(materials);
  if (materials_.empty()) materials_.emplace_back();
}

Bounds Renderer::bounds() const {
  Bounds local = LocalBounds();
  Matrix4x4 m = transform().localToWorldMatrix();
  // Starts inside out, so the first corner sets both limits.
  Vector3 lo(FLOAT_INFINITY), hi(-FLOAT_INFINITY);
  Vector3 c = local.center, e = local.extents;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the signs for x, y and z: i = 5 gives +x, -y, +z.
    Vector3 corner(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z));
    Vector3 w = MultiplyPoint3x4(m, corner);
    lo = Vector3(std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z));
    hi = Vector3(std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z));
  }
  Bounds out;
  out.SetMinMax(lo, hi);
  return out;
}

}  // namespace engine
