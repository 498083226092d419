/*
 * Hides every model, then shows the one for the squad's level.
 */
#include "game/battle/death/StickmanMeshManager.h"

namespace game {

void StickmanMeshManager::SetMeshOnLevel() {
  for (auto& m : meshes)
    if (m) m->SetEnabled(false);
  int level = SquadLevel();
  // With maxTier 4, level 6 gets weaponMesh and is cut to 4, so index 3 is asked for and not 5.
  if (level >= maxTier) {
    if (engine::MeshFilter* w = weapon.get()) w->mesh = weaponMesh;
    level = maxTier;
  }
  int index = CheckedIndex(level - 1, static_cast<int>(meshes.size()), "model");
  if (index < 0) return;
  if (auto& m = meshes[static_cast<std::size_t>(index)]) m->SetEnabled(true);
}

}  // namespace game
