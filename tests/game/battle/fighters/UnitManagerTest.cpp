#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/battle/fighters/IAlive.h"
#include "game/battle/level/IEnemyGroup.h"
#include "game/battle/fighters/IPlayerVehicle.h"
#include "game/core/GameStateManager.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/battle/fighters/UnitModel.h"
#include "support/GameFixture.h"

namespace {

using game::GameState;
using game::UnitManager;

/// The least a fighter does for the registry: a side, a death and its object.
class TestFighter : public engine::Component, public game::IAlive {
 public:
  game::FractionSide side = game::FractionSide::Support;
  bool dead = false;
  /// Dies when switched off (a unit whose switch-off changes the registry's list).
  bool dieWhenSwitchedOff = false;
  engine::Event<game::IAlive&> deadEvent;
  engine::Event<> damageEvent;

  game::FractionSide GetFractionSide() const override { return side; }
  game::UnitState CurrentState() const override { return game::UnitState::Idle; }
  engine::GameObject& SceneObject() const override { return gameObject(); }
  engine::Transform& TargetTransform() const override { return transform(); }
  bool IsDead() const override { return dead; }
  engine::Event<game::IAlive&>& DeadEvent() override { return deadEvent; }
  engine::Event<>& DamageEvent() override { return damageEvent; }
  void ChangeState(game::UnitState) override {}
  void GetDamage(int) override {}
  void Die() override {
    if (dead) return;
    dead = true;
    deadEvent(*this);
  }
  void OnDisable() override {
    if (dieWhenSwitchedOff) Die();
  }
};

class TestVehicle : public engine::Component, public game::IPlayerVehicle {};

class TestGroup : public engine::Component, public game::IEnemyGroup {
 public:
  std::vector<engine::Ref<game::IAlive>> enemys;
  engine::Event<game::IEnemyGroup&> defeated;
  const std::vector<engine::Ref<game::IAlive>>& Enemys() const override { return enemys; }
  engine::Event<game::IEnemyGroup&>& GroupDefeated() override { return defeated; }
  void Fall() { defeated(*this); }
};

class UnitManagerTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    state = &Make("GameStateManager").AddComponent<game::GameStateManager>();
    units = &Make("UnitManager").AddComponent<UnitManager>();
    units->units = {"Unit_Rifleman", "Unit_Humvee", "", "Unit_RPGman", "Unit_Sniper", "Unit_Carrier", "Unit_Tank"};
    units->groups = {"Squad_Rifleman", "Squad_Humvee", "Squad_MachineGunner", "Squad_RPGman", "Squad_Sniper",
                     "Squad_Carrier", "Squad_Tank"};
    state->Victory.Subscribe([this] { ++victories; });
    InjectAll();
    Frame();
  }
  TestFighter& Fighter(const char* name, game::FractionSide side = game::FractionSide::Support) {
    auto& f = Make(name).AddComponent<TestFighter>();
    f.side = side;
    return f;
  }
  TestGroup& Group(int members) {
    auto& g = Make("Group").AddComponent<TestGroup>();
    for (int i = 0; i < members; ++i) g.enemys.emplace_back(&Fighter("Enemy", game::FractionSide::Enemy));
    units->AddEnemyGroup(g);
    return g;
  }
  bool Lists(const game::IAlive& unit) const {
    const auto& list = units->SupportUnits();
    return std::any_of(list.begin(), list.end(), [&](const auto& u) { return u.get() == &unit; });
  }

  game::GameStateManager* state = nullptr;
  UnitManager* units = nullptr;
  int victories = 0;
};

TEST_F(UnitManagerTest, TheLevelIsWonOnceWhenTheLastGroupFallsInAnyOrder) {
  const std::array<std::array<int, 3>, 3> orders = {{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}};
  for (const auto& order : orders) {
    eng.reset();  // a fresh level per order
    eng = std::make_unique<engine::Engine>();
    victories = 0;
    SetUp();
    std::array<TestGroup*, 3> groups = {&Group(2), &Group(1), &Group(3)};
    EXPECT_EQ(units->EnemyUnits().size(), 6u);
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(state->CurrentState(), GameState::PrepareToBattle) << "before fall " << i;
      groups[static_cast<std::size_t>(order[i])]->Fall();
    }
    EXPECT_EQ(state->CurrentState(), GameState::Victory);
    groups[static_cast<std::size_t>(order[0])]->Fall();  // a group reporting again changes nothing
    EXPECT_EQ(victories, 1) << order[0] << order[1] << order[2];
    EXPECT_TRUE(units->EnemyGroups().empty());
    EXPECT_EQ(units->EnemyUnits().size(), 6u) << "the dead stay listed";
  }
}

TEST_F(UnitManagerTest, LastGroupIsTheSecondOneStanding) {
  EXPECT_EQ(units->LastGroup(), nullptr);
  EXPECT_TRUE(log.Contains("LastGroup", engine::LogLevel::Error));
  TestGroup& a = Group(1);
  TestGroup& b = Group(1);
  TestGroup& c = Group(1);
  EXPECT_EQ(units->LastGroup(), &b);
  a.Fall();
  EXPECT_EQ(units->LastGroup(), &c);
}

TEST_F(UnitManagerTest, SupportUnitsLeaveOnDeathOrRemoval) {
  TestFighter& a = Fighter("A");
  TestFighter& b = Fighter("B");
  units->AddUnit(a);
  units->AddUnit(a);
  units->AddUnit(b);
  EXPECT_EQ(units->SupportUnits().size(), 2u) << "listed once";
  a.Die();
  EXPECT_FALSE(Lists(a));
  EXPECT_EQ(a.deadEvent.ListenerCount(), 0u) << "the registry stops listening";

  EXPECT_TRUE(units->RemoveUnit(b));  // its squad was merged away
  EXPECT_FALSE(Lists(b));
  EXPECT_EQ(b.deadEvent.ListenerCount(), 0u);
  EXPECT_FALSE(units->RemoveUnit(b));
}

TEST_F(UnitManagerTest, AFailureSwitchesOffEverySquadUnitButTheVehicle) {
  TestFighter& vehicle = Fighter("PlayerVehicle");
  vehicle.gameObject().AddComponent<TestVehicle>();
  TestFighter& dying = Fighter("Dying");
  dying.dieWhenSwitchedOff = true;  // its death takes it off the list mid-walk
  TestFighter& next = Fighter("Next");
  TestFighter& last = Fighter("Last");
  for (TestFighter* f : {&vehicle, &dying, &next, &last}) units->AddUnit(*f);

  state->ChangeState(GameState::Fail);

  EXPECT_TRUE(vehicle.gameObject().activeSelf());
  for (TestFighter* f : {&dying, &next, &last}) EXPECT_FALSE(f->gameObject().activeSelf()) << f->name();
  EXPECT_TRUE(dying.dead);
  EXPECT_EQ(units->SupportUnits().size(), 3u);
}

TEST_F(UnitManagerTest, BadTypesAndLevelsAreLoggedAndHeld) {
  struct Row {
    int type, level;
    const char* squad;
    int heldLevel;
    bool error;
  };
  const Row rows[] = {{7, 4, "Squad_Tank", 4, false},  {1, 1, "Squad_Rifleman", 1, false},
                      {1, 6, "Squad_Rifleman", 6, false}, {7, 9, "Squad_Tank", 6, true},
                      {2, 0, "Squad_Humvee", 1, true},   {99, 1, "", 1, true},
                      {0, 2, "", 1, true},              {-3, 2, "", 1, true}};
  for (const auto& row : rows) {
    engine::ScopedLogCapture cap;
    game::SquadTemplate t = units->GetUnitGroupPrefab(row.type, row.level);
    EXPECT_EQ(t.name, row.squad) << row.type << " " << row.level;
    if (!t.name.empty()) {
      EXPECT_EQ(t.level, row.heldLevel) << row.type << " " << row.level;
    }
    EXPECT_EQ(cap.Contains("UnitManager", engine::LogLevel::Error), row.error) << row.type << " " << row.level;
  }

  struct UnitRow {
    game::UnitType type;
    const char* name;
  };
  const UnitRow unitRows[] = {{game::UnitType::Rifleman, "Unit_Rifleman"},
                              {game::UnitType::Tank, "Unit_Tank"},
                              {game::UnitType::MachineGunner, ""},  // a hole in the table
                              {game::UnitType::Terminator, ""},     // past its end
                              {game::UnitType::Null, ""},
                              {static_cast<game::UnitType>(-5), ""}};
  for (const auto& row : unitRows) {
    engine::ScopedLogCapture cap;
    EXPECT_EQ(units->GetUnitPrefab(row.type), row.name) << static_cast<int>(row.type);
    EXPECT_EQ(cap.Contains("no unit template", engine::LogLevel::Error), *row.name == '\0');
  }
}

TEST(UnitStatsTest, SquadLevelsRaiseSupportUnitsOnly) {
  struct Row {
    game::FractionSide side;
    int level;
    int health, damage;
  };
  const Row rows[] = {
      {game::FractionSide::Support, 1, 100, 10}, {game::FractionSide::Support, 2, 120, 15},
      {game::FractionSide::Support, 3, 140, 20}, {game::FractionSide::Support, 6, 200, 35},
      {game::FractionSide::Support, 0, 100, 10}, {game::FractionSide::Support, 40, 200, 35},
      {game::FractionSide::Enemy, 1, 100, 10},   {game::FractionSide::Enemy, 3, 100, 10},
  };
  for (const auto& row : rows) {
    game::UnitData data;
    data.healthPoints = 100;
    data.damagePoints = 10;
    data.upgradeHealthAmount = 20;
    data.upgradeDamageAmount = 5;
    data.fractionSide = row.side;
    game::UnitStats stats = game::UnitModel::StatsFor(data, row.level);
    EXPECT_EQ(stats, (game::UnitStats{row.health, row.damage})) << engine::EnumName(row.side) << " level " << row.level;
  }
}

}  // namespace
