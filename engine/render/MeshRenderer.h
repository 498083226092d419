#pragma once
// Draws the mesh of the MeshFilter on the same object with its materials.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  /// The explicit localBounds, else the filter's mesh bounds.
  Bounds LocalBounds() const override;
};

}  // namespace engine
