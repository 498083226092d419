#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"
#include "game/data/BattleContent.h"

namespace game {

struct BoardContent;

/// On a level: builds the battle's navigation mesh from the level's ground
/// when the level is created, so that the units can walk on it, with a crowd
/// that has room for every fighter the level can hold.
class BattlefieldNavigation : public engine::Component {
 public:
  // Template values: walkable boxes in the level's own frame, and the agents
  // the crowd makes room for (LevelCrowdCapacity; 0: those enabled).
  std::vector<engine::NavBox> ground;
  std::size_t crowdCapacity = 0;

 protected:
  void Awake() override;
};

/// The most navigation agents a level of this layout holds: a full squad on
/// every cell of the board, a full enemy group at every spawn point, and the
/// player's vehicle and a level's bosses.
std::size_t LevelCrowdCapacity(const BoardContent& board, const UnitContent& units, const LevelLayoutInfo& layout);

}  // namespace game
