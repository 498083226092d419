#pragma once
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace game {

/// Mesh renderers shown or hidden together: one look of a vehicle.
struct Meshes {
  std::vector<engine::Ref<engine::MeshRenderer>> meshes;

  void ActivateMeshes(bool flag) const {
    for (auto& m : meshes)
      if (m) m->SetEnabled(flag);
  }
};

}  // namespace game
