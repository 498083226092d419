#pragma once
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/battle/death/MeshManager.h"

namespace game {

/// A figure's look by squad level: models 1 to maxTier - 1 for the levels
/// below the gold rank; the gold levels show the last model with the gold
/// weapon.
class StickmanMeshManager : public MeshManager {
 public:
  // Set by the template that builds the object.
  /// One model per level, index = level - 1.
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> meshes;
  engine::Ref<engine::MeshFilter> weapon;
  /// The weapon of the levels from maxTier up.
  engine::Mesh weaponMesh;
  int maxTier = 4;

  void SetMeshOnLevel() override;
};

}  // namespace game
