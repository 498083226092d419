/*
 * Falls back in order from the explicit box to the filter's mesh to an empty box.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::LocalBounds() const {
  if (localBounds) return *localBounds;
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh.bounds() : Bounds();
}

}  // namespace engine
