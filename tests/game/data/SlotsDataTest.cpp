#include "game/data/SlotsData.h"

#include <gtest/gtest.h>

namespace {

// A configuration object of board cells: it gives back the cells it holds,
// in their order, each with its state, type and level.
TEST(SlotsData, GivesBackItsCellsInOrder) {
  game::SlotsData data;
  EXPECT_TRUE(data.SlotStats().empty());
  data.slotStats = {{game::SlotState::Locked, game::UnitType::Null, 0},
                    {game::SlotState::Busy, game::UnitType::Tank, 3},
                    game::SlotStat::EmptyCell()};
  const game::SlotsData copy = data;
  data.slotStats.clear();
  ASSERT_EQ(copy.SlotStats().size(), 3u);
  EXPECT_EQ(copy.SlotStats()[0].slotState, game::SlotState::Locked);
  EXPECT_EQ(copy.SlotStats()[1], (game::SlotStat{game::SlotState::Busy, game::UnitType::Tank, 3}));
  EXPECT_EQ(copy.SlotStats()[2], game::SlotStat::EmptyCell());
}

}  // namespace
