/*
 * Pins down the ties and edges of three helpers: rounding to a multiple, finding the nearest
 * position and stepping through an enum.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/Extensions.h"

namespace {

struct RoundCase {
  int value;
  int expected;
};

class RoundTo : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTo, HalvesGoToTheEvenMultiple) {
  EXPECT_EQ(game::Extensions::RoundTo(GetParam().value, 100), GetParam().expected);
}

// 150 is 1.5 hundreds and 250 is 2.5; both round to 2, the even neighbour, giving 200. 149 lies
// just below a half and goes down.
INSTANTIATE_TEST_SUITE_P(Extensions, RoundTo,
                         ::testing::Values(RoundCase{50, 0}, RoundCase{149, 100}, RoundCase{150, 200},
                                           RoundCase{250, 200}, RoundCase{350, 400}, RoundCase{1149, 1100},
                                           RoundCase{1150, 1200}, RoundCase{1250, 1200}, RoundCase{-150, -200}));

TEST(Extensions, NearestPositionTakesTheFirstOfEqualsAndZeroForNone) {
  using engine::Vector3;
  // The second and third points are both 1 away, so their order decides. The farther point in
  // front rules out simply returning the first element.
  std::vector<Vector3> points{{5, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 3}};
  auto self = [](const Vector3& v) { return v; };
  EXPECT_EQ(game::Extensions::NearestPosition(points, Vector3(0, 0, 0), self), Vector3(-1, 0, 0));
  EXPECT_EQ(game::Extensions::NearestPosition(std::vector<Vector3>{}, Vector3(1, 1, 1), self), Vector3(0, 0, 0));
}

SF_ENUM(Side, Support = 0, Enemy = 1)

TEST(Extensions, NextOfTheLastValueIsTheFirst) {
  EXPECT_EQ(game::Extensions::Next(Side::Support), Side::Enemy);
  EXPECT_EQ(game::Extensions::Next(Side::Enemy), Side::Support);
}

}  // namespace
