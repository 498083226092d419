#include <gtest/gtest.h>

#include <memory>

#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Templates.h"
#include "game/battle/level/EnemyGroupTrigger.h"
#include "game/battle/level/EnemySpawnPoint.h"
#include "game/battle/level/KaijuSpawnPoint.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/Saver.h"
#include "tests/game/battle/TargetingFixture.h"

namespace targeting_test {
namespace {

using engine::Vector3;
using game::FractionSide;
using game::GameState;
using game::UnitState;

using EnemyGroupTest = TargetingTest;

TEST_F(EnemyGroupTest, TheFallOfTheLastGroupIsTheVictory) {
  std::vector<std::vector<FakeFighter*>> members(3);
  std::vector<game::EnemyGroup*> groups;
  std::vector<int> defeats(3, 0);
  for (int i = 0; i < 3; ++i) {
    groups.push_back(&Group({{0, 0, 10.0f * i}, {2, 0, 10.0f * i}}, &members[i]));
    groups.back()->GroupDefeated().Subscribe([&defeats, i](game::IEnemyGroup&) { ++defeats[i]; });
  }
  ASSERT_EQ(registry->EnemyGroups().size(), 3u);
  ASSERT_EQ(registry->EnemyUnits().size(), 6u);
  Frame();
  StartAttack();
  for (int g : {2, 0}) {
    members[g][0]->Die();
    EXPECT_EQ(defeats[g], 0) << "one member still stands";
    members[g][1]->Die();
    members[g][1]->GetDamage(5);  // a hit on a corpse
    EXPECT_EQ(defeats[g], 1);
    EXPECT_EQ(state->CurrentState(), GameState::Battle);
  }
  members[1][1]->Die();
  members[1][0]->Die();
  EXPECT_EQ(defeats, (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(registry->EnemyGroups().empty());
  EXPECT_EQ(state->CurrentState(), GameState::Victory);
}

TEST_F(EnemyGroupTest, AHurtMemberWakesTheGroupOnceTheAttackHasStarted) {
  std::vector<FakeFighter*> m;
  Group({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, &m);
  Frame();
  m[0]->GetDamage(1);
  for (auto* f : m) EXPECT_EQ(f->state, UnitState::Prepare) << "not before the attack";
  StartAttack();
  m[2]->state = UnitState::Attack;
  m[1]->GetDamage(1);
  EXPECT_EQ(m[0]->state, UnitState::Walk);
  EXPECT_EQ(m[1]->state, UnitState::Walk);
  EXPECT_EQ(m[2]->state, UnitState::Attack) << "an attacking member keeps attacking";

  // After a failure the enemies stand in Victory; a hit still sets them walking.
  state->ChangeState(GameState::Fail);
  for (auto* f : m) f->state = UnitState::Victory;
  m[0]->GetDamage(1);
  for (auto* f : m) EXPECT_EQ(f->state, UnitState::Walk);
}

TEST_F(EnemyGroupTest, APlayersFighterEnteringTheVolumeWakesTheGroup) {
  std::vector<FakeFighter*> m;
  game::EnemyGroup& group = Group({{0, 0, 20}}, &m);
  auto& volume = group.gameObject().CreateChild("WakeTrigger");
  volume.transform().SetPosition({0, 0, 20});
  auto& body = volume.AddComponent<engine::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  auto& box = volume.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {10, 4, 10};
  volume.AddComponent<game::EnemyGroupTrigger>();
  FakeFighter& stranger = Fighter(FractionSide::Enemy, {0, 0, 0});
  FakeFighter& scout = Fighter(FractionSide::Support, {6, 0, 0});
  Frame();
  StartAttack();

  stranger.transform().SetPosition({0, 1, 20});
  Advance(0.1);
  EXPECT_EQ(m[0]->state, UnitState::Prepare) << "an enemy in the volume wakes nobody";
  scout.transform().SetPosition({2, 1, 20});
  Advance(0.1);
  EXPECT_EQ(m[0]->state, UnitState::Walk);
}

TEST_F(EnemyGroupTest, TiersAndKaijuFollowTheLevel) {
  struct TierRow {
    int level, tiers, tier;
  };
  for (const TierRow& r : {TierRow{1, 3, 0}, TierRow{4, 3, 0}, TierRow{5, 3, 1}, TierRow{14, 3, 2},
                           TierRow{15, 3, 2}, TierRow{40, 3, 2}, TierRow{7, 4, 1}, TierRow{27, 4, 3},
                           TierRow{3, 1, 0}})
    EXPECT_EQ(game::EnemySpawnPoint::TierFor(r.level, r.tiers), r.tier) << "level " << r.level;

  struct KaijuRow {
    int level, index;
  };
  for (const KaijuRow& r : {KaijuRow{1, 0}, KaijuRow{9, 1}, KaijuRow{14, 2}, KaijuRow{19, 3}, KaijuRow{20, 0}})
    EXPECT_EQ(game::KaijuSpawnPoint::KaijuIndexFor(r.level, 6), r.index) << "level " << r.level;
  engine::Random::InitState(3);
  for (int i = 0; i < 20; ++i) {
    int index = game::KaijuSpawnPoint::KaijuIndexFor(21 + i, 6);
    EXPECT_TRUE(index == 4 || index == 5) << index;
  }
  EXPECT_EQ(game::KaijuSpawnPoint::KaijuIndexFor(25, 4), -1) << "too few templates for the random ones";
  EXPECT_EQ(game::KaijuSpawnPoint::KaijuIndexFor(19, 3), -1);
}

TEST_F(EnemyGroupTest, ASpawnPointCreatesAGroupOfItsTierThatRegistersItself) {
  engine::Templates::Register("TestGroup", [] {
    auto root = std::make_unique<engine::GameObject>("TestGroup");
    auto& a = root->CreateChild("A");
    a.AddComponent<FakeFighter>();
    root->AddComponent<game::EnemyGroup>();
    return root;
  });
  auto& point = Make("EnemySpawnPoint");
  point.transform().SetPosition({3, 0, 40});
  auto& spawner = point.AddComponent<game::EnemySpawnPoint>();
  spawner.enemyTierData.enemyTierLists = {{{"TestGroup"}}};
  Frame();
  ASSERT_NE(spawner.Spawned(), nullptr);
  EXPECT_EQ(spawner.Spawned()->parent(), &point);
  EXPECT_EQ(spawner.Spawned()->transform().position(), Vector3(3, 0, 40));
  EXPECT_EQ(registry->EnemyGroups().size(), 1u);
  EXPECT_EQ(registry->EnemyUnits().size(), 1u);
}

// The spawn points take the level from the scene's level manager.
TEST_F(EnemyGroupTest, SpawnPointsSpawnWhatTheLevelManagersLevelSelects) {
  for (const char* name : {"Tier0", "Tier1", "Tier2", "Kaiju0", "Kaiju1", "Kaiju2"})
    engine::Templates::Register(name, [name] { return std::make_unique<engine::GameObject>(name); });
  engine::Templates::Register("TestLevel", [] {
    auto level = std::make_unique<engine::GameObject>("TestLevel");
    level->AddComponent<game::Level>();
    return level;
  });
  game::Saver::Save(game::LevelSave{game::MapType::Green, false, 14, 1}, "Level");
  auto& holder = Make("Levels");
  holder.SetActive(false);  // set up before its creation step builds the level
  auto& levels = holder.AddComponent<game::LevelManager>();
  levels.levels = {{"TestLevel", {}}};
  holder.SetActive(true);
  ASSERT_EQ(levels.GetLevel(), 14);

  auto& enemies = Make("EnemySpawnPoint").AddComponent<game::EnemySpawnPoint>();
  enemies.enemyTierData.enemyTierLists = {{{"Tier0"}}, {{"Tier1"}}, {{"Tier2"}}};
  auto& kaiju = Make("KaijuSpawnPoint").AddComponent<game::KaijuSpawnPoint>();
  kaiju.kaijus = {"Kaiju0", "Kaiju1", "Kaiju2"};
  InjectAll();
  Frame();
  ASSERT_NE(enemies.Spawned(), nullptr);
  EXPECT_EQ(enemies.Spawned()->name(), "Tier2");
  ASSERT_NE(kaiju.Spawned(), nullptr);
  EXPECT_EQ(kaiju.Spawned()->name(), "Kaiju2");
}

}  // namespace
}  // namespace targeting_test
