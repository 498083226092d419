#include <gtest/gtest.h>

#include "engine/nav/NavigationWorld.h"
#include "game/battle/level/BattlefieldNavigation.h"
#include "game/data/Content.h"
#include "support/EngineFixture.h"

namespace {

class BattlefieldNavigationTest : public testing_support::EngineTest {};

// The crowd has room for a full board and a full group at every spawn point
// before the first fighter is placed, so it never grows during a level.
TEST_F(BattlefieldNavigationTest, TheLevelsCrowdHasRoomForEveryFighterItCanHold) {
  game::BoardContent board;
  board.cells.resize(15);
  game::UnitContent units;
  units.enemyGroups.resize(2);
  units.enemyGroups[0].members.resize(3);
  units.enemyGroups[1].members.resize(7);
  game::LevelLayoutInfo layout;
  layout.enemySpawns.resize(4);
  const std::size_t capacity = game::LevelCrowdCapacity(board, units, layout);
  EXPECT_EQ(capacity, 15u * 3 + 4u * 7 + 16);
  layout.enemySpawns.clear();
  EXPECT_EQ(game::LevelCrowdCapacity(board, units, layout), 15u * 3 + 16) << "a level with no enemy groups";

  auto& level = Make("Level");
  level.SetActive(false);
  auto& navigation = level.AddComponent<game::BattlefieldNavigation>();
  navigation.ground.push_back({engine::Vector3(0, -0.5f, 40), engine::Vector3(60, 1, 140), 0});
  navigation.crowdCapacity = capacity;
  level.SetActive(true);
  EXPECT_EQ(engine::NavigationWorld::Current()->crowdCapacity(), 128);
}

}  // namespace
