/*
 * Feeds the limiter scripted rolls through a callback and checks both the type it returns and how
 * many rolls it took to get there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/board/RepeatLimiter.h"

namespace {

int ChooseWith(game::RepeatLimiter& l, std::vector<int> rolls, int& used) {
  std::size_t i = 0;
  // at() throws once the script runs out, so a limiter that keeps rolling fails the test instead
  // of looping forever.
  int t = l.Choose([&] { return rolls.at(i++); });
  used = static_cast<int>(i);
  return t;
}

TEST(RepeatLimiter, WorkedSequenceRollsAgainAfterTheLimit) {
  game::RepeatLimiter l{2, 0, -1};
  int used = 0;
  for (int roll : {3, 5, 2, 4}) EXPECT_EQ(ChooseWith(l, {roll}, used), roll);
  EXPECT_EQ(l.repeatCount, 2);
  EXPECT_EQ(l.previousData, -1);
  // 1 counts as a repeat at the limit: the counter returns to 0 and it rolls again.
  EXPECT_EQ(ChooseWith(l, {1, 1}, used), 1);
  EXPECT_EQ(used, 2);
  EXPECT_EQ(l.repeatCount, 1);
}

TEST(RepeatLimiter, SingleTypeAlwaysEndsEvenWithALimitOfZero) {
  for (int limit : {1, 0, -3}) {
    game::RepeatLimiter l{limit, 0, -1};
    int used = 0;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(ChooseWith(l, {1, 1, 1}, used), 1) << limit;
  }
}

}  // namespace
