#include "game/battle/level/BattlefieldNavigation.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "game/data/Content.h"

namespace game {

void BattlefieldNavigation::Awake() {
  engine::NavMeshBuildInput input;
  const float yaw = engine::EulerAngles(transform().rotation()).y;
  for (const engine::NavBox& box : ground)
    input.ground.push_back({transform().TransformPoint(box.center), box.size, box.yaw + yaw});
  engine::NavMesh::ReserveAgents(crowdCapacity);
  if (!engine::NavMesh::Build(input))
    engine::Debug::LogError(
        engine::Format("Level '{0}': no navigation mesh, so the units cannot walk", gameObject().name()));
}

namespace {
// A squad shows at most this many figures (its formation's points).
constexpr std::size_t SQUAD_FIGURES = 3;
// The player's vehicle, and the bosses of a boss level with their helpers.
constexpr std::size_t OTHER_AGENTS = 16;
}  // namespace

std::size_t LevelCrowdCapacity(const BoardContent& board, const UnitContent& units, const LevelLayoutInfo& layout) {
  std::size_t group = 0;
  for (const EnemyGroupInfo& g : units.enemyGroups) group = std::max(group, g.members.size());
  return board.cells.size() * SQUAD_FIGURES + layout.enemySpawns.size() * group + OTHER_AGENTS;
}

}  // namespace game
