/*
 * Turns the level's ground boxes from its own frame into world space and builds the navigation
 * mesh from them.
 */
#include "game/battle/level/BattlefieldNavigation.h"

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace game {

void BattlefieldNavigation::Awake() {
  engine::NavMeshBuildInput input;
  // Only the level's turn about y is added to the boxes; its scale does not touch their sizes.
  const float yaw = engine::EulerAngles(transform().rotation()).y;
  for (const engine::NavBox& box : ground)
    input.ground.push_back({transform().TransformPoint(box.center), box.size, box.yaw + yaw});
  if (!engine::NavMesh::Build(input))
    engine::Debug::LogError(
        engine::Format("Level '{0}': no navigation mesh, so the units cannot walk", gameObject().name()));
}

}  // namespace game
