#pragma once
// Draws a mesh deformed by the object's animation; the pose itself is the
// animator's business, this holds what to draw.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  Mesh sharedMesh;

  /// The explicit localBounds, else the mesh's bounds.
  Bounds LocalBounds() const override { return localBounds ? *localBounds : sharedMesh.bounds(); }
};

}  // namespace engine
