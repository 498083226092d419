/*
 * Finds the squad above a unit in Awake, then lets the derived class choose its look in Start,
 * giving it the squad's level and an index that fits its list.
 */
#include "game/battle/death/MeshManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace game {

void MeshManager::Awake() { unitGroup = gameObject().GetComponentInParent<IUnitGroup>(); }

void MeshManager::Start() { SetMeshOnLevel(); }

int MeshManager::SquadLevel() const {
  if (IUnitGroup* g = unitGroup.get()) return g->CurrentLevel();
  engine::Debug::LogError(engine::Format("MeshManager on '{0}': no squad above it; the level 1 look is used",
                                         gameObject().name()));
  return 1;
}

int MeshManager::CheckedIndex(int index, int count, const char* what) const {
  if (count <= 0) {
    engine::Debug::LogError(engine::Format("MeshManager on '{0}': no {1} to show", gameObject().name(), what));
    return -1;
  }
  // Anything outside the list goes to the nearest end. With 3 looks, index 4 is held to 2, and the
  // message counts from one: 5 of 3 does not exist; 3 is shown.
  int held = std::clamp(index, 0, count - 1);
  if (held != index)
    engine::Debug::LogError(engine::Format("MeshManager on '{0}': {1} {2} of {3} does not exist; {4} is shown",
                                           gameObject().name(), what, index + 1, count, held + 1));
  return held;
}

}  // namespace game
