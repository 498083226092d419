#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/resources/Templates.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/battle/fighters/UnitPosition.h"
#include "game/battle/level/FinishPoint.h"
#include "tests/game/battle/TargetingFixture.h"

namespace targeting_test {
namespace {

using engine::Vector3;

using FormationTest = TargetingTest;

TEST_F(FormationTest, PointsScatterAheadAtTheAttackThenRunToTheFinishLine) {
  Make("FinishPoint").AddComponent<game::FinishPoint>().transform().SetPosition({0, 0, 90});
  engine::Random::InitState(11);
  std::vector<game::UnitPosition*> points;
  std::vector<Vector3> start;
  for (int i = 0; i < 24; ++i) {
    auto& g = Make("Position");
    start.push_back({static_cast<float>(i) - 12, 2, -5});
    g.transform().SetPosition(start.back());
    points.push_back(&g.AddComponent<game::UnitPosition>());
  }
  auto& idle = Make("Idle");
  idle.transform().SetPosition({0, 2, -5});
  idle.AddComponent<game::UnitPosition>();
  InjectAll();
  Frame();
  idle.SetActive(false);
  idle.SetActive(true);  // switched off before the attack: it no longer follows it
  StartAttack();

  int kept = 0, moved = 0;
  std::vector<Vector3> scattered;
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vector3 p = points[i]->transform().position();
    scattered.push_back(p);
    EXPECT_EQ(p.y, 0);
    EXPECT_LE(std::abs(p.x - start[i].x), 8.0f);
    EXPECT_GE(p.z, start[i].z) << "a point never moves back";
    EXPECT_LE(p.z, start[i].z + 8.0f);
    (p.z == start[i].z ? kept : moved)++;
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(moved, 0);

  Advance(0.3);
  EXPECT_EQ(points[0]->transform().position(), scattered[0]) << "still waiting";
  Advance(0.1);
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_EQ(points[i]->transform().position(), Vector3(scattered[i].x, 0, 90));
  EXPECT_EQ(idle.transform().position(), Vector3(0, 2, -5));
}

}  // namespace
}  // namespace targeting_test
