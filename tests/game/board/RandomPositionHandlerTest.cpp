#include <gtest/gtest.h>

#include <set>

#include "engine/resources/Templates.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/battle/fighters/UnitPosition.h"
#include "game/battle/level/FinishPoint.h"
#include "game/board/RandomPositionHandler.h"
#include "game/board/UnitGroup.h"
#include "game/scenes/BattleTemplates.h"
#include "tests/game/battle/TargetingFixture.h"

namespace targeting_test {
namespace {

using RandomPositionHandlerTest = TargetingTest;

TEST_F(RandomPositionHandlerTest, ASquadsRandomPositionHandlerGivesEachUnitAFreshPointOfItsOwn) {
  Make("FinishPoint").AddComponent<game::FinishPoint>().transform().SetPosition({0, 0, 90});
  registry->units = content().units.UnitTemplateNames();
  registry->groups = content().units.SquadTemplateNames();
  const game::SquadTemplate rifles = registry->GetUnitGroupPrefab(static_cast<int>(game::UnitType::Rifleman), 3);
  engine::GameObject* squad = eng->activeScene().container().InstantiateTemplate(rifles.name, nullptr, {4, 0, -10});
  ASSERT_NE(squad, nullptr);
  auto* group = squad->GetComponent<game::UnitGroup>();
  group->SetLevel(rifles.level);
  // The squad's template carries the handler.
  auto* handler = squad->GetComponent<game::RandomPositionHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->positionTemplate, game::FORMATION_POINT_TEMPLATE);
  Frame();
  ASSERT_GE(group->Units().size(), 2u);
  std::set<engine::Transform*> fixed;
  for (const auto& p : group->positions) fixed.insert(p.get());
  std::set<engine::Transform*> points;
  for (const auto& unit : group->Units()) {
    engine::Transform* target = unit->GetCharacterMovement()->Target();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(fixed.count(target), 0u) << "not one of the squad's fixed points";
    EXPECT_EQ(target->parent(), &squad->transform()) << "kept below the handler";
    EXPECT_EQ(target->position(), squad->transform().position()) << "made where the handler stands";
    EXPECT_NE(target->GetComponent<game::UnitPosition>(), nullptr);
    points.insert(target);
  }
  EXPECT_EQ(points.size(), group->Units().size()) << "one point per unit";

  // They are formation points: at the attack they run to the finish line.
  Frame();
  StartAttack();
  Advance(0.4);
  for (engine::Transform* t : points) EXPECT_NEAR(t->position().z, 90, 1e-3f);
}

}  // namespace
}  // namespace targeting_test
