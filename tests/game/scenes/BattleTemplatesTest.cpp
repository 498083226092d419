#include <gtest/gtest.h>

#include <memory>

#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Templates.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/scenes/BattleTemplates.h"
#include "game/battle/level/EnemyGroupTrigger.h"
#include "game/battle/level/EnemySpawnPoint.h"
#include "game/battle/level/FinishPoint.h"
#include "game/battle/level/Ground.h"
#include "game/battle/targeting/SupportTargetHolder.h"
#include "game/battle/targeting/EnemyTargetHolder.h"
#include "game/battle/fighters/UnitPosition.h"
#include "game/battle/weapons/UnitWeapon.h"
#include "game/battle/fighters/IUnitGroup.h"
#include "game/core/PauseManager.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/data/BattleContent.h"
#include "tests/game/battle/TargetingFixture.h"

namespace targeting_test {
namespace {

using engine::Vector3;

const game::UnitContent& Units() {
  static const game::UnitContent units =
      game::UnitContent::Load(game::Content::DefaultFolder(), game::Content::Get().sounds);
  return units;
}
const game::BattleContent& Battle() {
  static const game::BattleContent battle =
      game::BattleContent::Load(game::Content::DefaultFolder(), Units(), game::Content::Get());
  return battle;
}

// The layer the player's vehicle stops at, as in vehicle.json.
constexpr int EDGE_LAYER = 10;

class LevelOneSquad : public engine::Component, public game::IUnitGroup {
 public:
  int CurrentLevel() const override { return 1; }
};

class BattleTemplatesTest : public TargetingTest {
 protected:
  BattleTemplatesTest() {
    game::RegisterUnitTemplates(Units(), game::MakeBattleHooks(Battle(), content().sounds));
    game::RegisterBattleTemplates(Battle());
    Make("PauseManager").AddComponent<game::PauseManager>();
    game::CreateFighterPools();
    game::CreateProjectilePools();
  }
  engine::GameObject& Create(const std::string& name, Vector3 at, engine::Transform* parent = nullptr) {
    engine::GameObject* made = engine::SceneManager::GetActiveScene().container().InstantiateTemplate(name, parent, at);
    EXPECT_NE(made, nullptr) << name;
    return *made;
  }
};

TEST_F(BattleTemplatesTest, FightersCarryTheirHolderAndGunAndGroupsTheirVolume) {
  auto& rifleman = Create("Unit_Rifleman", {0, 0, 0});
  EXPECT_NE(rifleman.GetComponentInChildren<game::SupportTargetHolder>(), nullptr);
  auto* gun = rifleman.GetComponent<game::UnitWeapon>();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->projectilePool, "Bullet");
  ASSERT_NE(gun->shootPoint.get(), nullptr);
  EXPECT_EQ(gun->shootPoint->parent(), rifleman.GetComponent<game::BaseUnit>()->meshTransform.get())
      << "the muzzle turns with the body";

  auto& tank = Create("Unit_GiantTank", {10, 0, 0});
  auto* cannon = tank.GetComponent<game::UnitWeapon>();
  ASSERT_NE(cannon, nullptr);
  EXPECT_EQ(cannon->shootPoint->localPosition(), Vector3(0, 2.6f, 4.2f)) << "the muzzle of weapons.json";

  auto& group = Create("Group_Patrol", {0, 0, 30});
  EXPECT_NE(group.GetComponentInChildren<game::EnemyGroupTrigger>(), nullptr);
  EXPECT_NE(group.GetComponentInChildren<game::EnemyTargetHolder>(), nullptr);
  EXPECT_EQ(registry->EnemyUnits().size(), 2u);

  auto& squad = Create(Units().support[0].squad, {0, 0, -5});
  EXPECT_FALSE(squad.GetComponentsInChildren<game::UnitPosition>().empty());
}

TEST_F(BattleTemplatesTest, ALevelGetsItsGroundFinishLineAndSpawnPoints) {
  const game::LevelTemplateInfo& level = content().levels.front();
  const game::LevelLayoutInfo& layout = Battle().LayoutFor(level);
  auto built = std::make_unique<engine::GameObject>("Level");
  game::FillLevelTemplate(*built, layout, EDGE_LAYER);
  engine::GameObject& root = engine::Engine::Current().Spawn(std::move(built), nullptr, nullptr);
  EXPECT_NE(root.GetComponentInChildren<game::Ground>(), nullptr);
  EXPECT_TRUE(engine::NavMesh::IsBuilt()) << "the units can walk";
  ASSERT_NE(game::FinishPoint::Instance(), nullptr);
  EXPECT_EQ(game::FinishPoint::Instance()->transform().position().z, layout.finishZ);
  EXPECT_EQ(root.GetComponentsInChildren<game::EnemySpawnPoint>().size(), layout.enemySpawns.size());
  Frame();
  EXPECT_EQ(registry->EnemyGroups().size(), layout.enemySpawns.size()) << "each spawn point made a group";
}

// The vehicle's forward ray (3 long, on one layer) meets a wall at each edge
// of the ground, and nothing inside it.
TEST_F(BattleTemplatesTest, EachEdgeOfTheGroundCarriesAWallOnTheObstacleLayer) {
  const game::LevelLayoutInfo& layout = Battle().LayoutFor(content().levels.front());
  auto built = std::make_unique<engine::GameObject>("Level");
  game::FillLevelTemplate(*built, layout, EDGE_LAYER);
  engine::Engine::Current().Spawn(std::move(built), nullptr, nullptr);
  Frame();
  const Vector3 c = layout.groundCenter, half = layout.groundSize * 0.5f;
  const int mask = 1 << EDGE_LAYER;
  struct Row {
    Vector3 nearEdge, out;
  };
  const Row rows[] = {{{c.x + half.x - 2, 0, c.z}, {1, 0, 0}},
                      {{c.x - half.x + 2, 0, c.z + 10}, {-1, 0, 0}},
                      {{c.x + 5, 0, c.z + half.z - 2}, {0, 0, 1}},
                      {{c.x - 5, 0, c.z - half.z + 2}, {0, 0, -1}}};
  for (const Row& r : rows) {
    const auto q = engine::QueryTriggerInteraction::Ignore;
    EXPECT_TRUE(engine::Physics::Raycast(r.nearEdge, r.out, 3, mask, q)) << r.out.x << "," << r.out.z;
    EXPECT_FALSE(engine::Physics::Raycast(r.nearEdge - r.out * 2.0f, r.out, 3, mask, q)) << "4 from the edge";
    EXPECT_FALSE(engine::Physics::Raycast(r.nearEdge, r.out, 3, ~mask, q)) << "on its layer only";
  }
}

// The whole chain: attack clip, gun, pooled shot, contact, damage.
TEST_F(BattleTemplatesTest, TwoRiflemenInRangeShootEachOther) {
  engine::NavMeshBuildInput in;
  in.ground.push_back({{0, -0.5f, 0}, {60, 1, 60}, 0});
  ASSERT_TRUE(engine::NavMesh::Build(in));
  auto& squad = Make("Squad");
  squad.AddComponent<LevelOneSquad>();
  auto& ours = Create("Unit_Rifleman", {0, 0, 0}, &squad.transform());
  auto& group = Create("Group_Patrol", {0, 0, 8});
  auto* us = ours.GetComponent<game::BaseUnit>();
  registry->AddUnit(*us);
  Frame();
  StartAttack();
  us->ChangeState(game::UnitState::Walk);
  const int ourHealth = ours.GetComponent<game::UnitModel>()->healthPoints;
  int theirHealth = 0;
  for (auto* m : group.GetComponentsInChildren<game::UnitModel>()) theirHealth += m->healthPoints;
  Advance(6);
  int theirHealthNow = 0;
  for (auto* m : group.GetComponentsInChildren<game::UnitModel>(true)) theirHealthNow += m->healthPoints;
  EXPECT_LT(theirHealthNow, theirHealth);
  EXPECT_LT(ours.GetComponent<game::UnitModel>()->healthPoints, ourHealth);
}

}  // namespace
}  // namespace targeting_test
