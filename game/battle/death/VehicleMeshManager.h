#pragma once
#include <vector>

#include "game/battle/death/MeshManager.h"
#include "game/battle/death/Meshes.h"

namespace game {

/// A vehicle's look by squad level: sets 1 and 2 for levels 1 and 2, set 3
/// from level 3 up.
class VehicleMeshManager : public MeshManager {
 public:
  // Set by the template: one set per look.
  std::vector<Meshes> meshes;

  static constexpr int LAST_LOOK_LEVEL = 3;

  void SetMeshOnLevel() override;
};

}  // namespace game
