/*
 * Hides every mesh set, then shows the one for the squad's level.
 */
#include "game/battle/death/VehicleMeshManager.h"

namespace game {

void VehicleMeshManager::SetMeshOnLevel() {
  for (auto& set : meshes) set.ActivateMeshes(false);
  int level = SquadLevel();
  // Level 2 gives index 1; levels 3 and 7 both give 2.
  int index = CheckedIndex(level < LAST_LOOK_LEVEL ? level - 1 : LAST_LOOK_LEVEL - 1, static_cast<int>(meshes.size()),
                           "mesh set");
  if (index >= 0) meshes[static_cast<std::size_t>(index)].ActivateMeshes(true);
}

}  // namespace game
