// The one health rule of every owner of health: army units, the player's
// vehicle, the camp, towers, the monster and the bosses' own health.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/battle/fighters/Health.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/bosses/Camp.h"
#include "game/bosses/Kaiju.h"
#include "game/bosses/Live.h"
#include "game/ui/HudBars.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"
#include "tests/game/battle/TargetingFixture.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Health, AHitNeverHealsAndAHugeOneStopsAtTheLimit) {
  struct Row {
    int points, damage, after;
  };
  const Row rows[] = {{100, -5, 100},        {100, kMin, 100},     {100, 0, 100},          {100, 99, 1},
                      {100, 100, 0},         {100, kMax, 100 - kMax}, {-100, kMax, kMin},   {kMin, 1, kMin},
                      {kMin + 1, 1, kMin},   {kMax, kMax, 0}};
  for (const Row& r : rows)
    EXPECT_EQ(game::Health::AfterHit(r.points, r.damage), r.after) << r.points << " hit by " << r.damage;
}

/// One owner of health as the table sees it.
struct Owner {
  std::string name;
  game::IAlive* alive = nullptr;
  std::function<int()> points;
  /// Whether its health is shown on the boss bar.
  bool onBossBar = false;
  /// Whether a dead owner still loses health (army units do).
  bool hitAfterDeath = false;
};

class HealthTest : public targeting_test::TargetingTest {
 protected:
  HealthTest() {
    bossBar = &MakeBossBar();
  }

  static game::UnitModel& Model(engine::GameObject& g, int health) {
    auto& m = g.AddComponent<game::UnitModel>();
    m.unitData.healthPoints = health;
    m.unitData.fractionSide = game::FractionSide::Enemy;
    m.GetStatsFromData();
    return m;
  }
  static std::function<int()> PointsOf(const game::Model& m) {
    return [&m] { return m.healthPoints; };
  }

  /// Every kind of owner, each with `health` points, started.
  std::vector<Owner> Owners(int health) {
    std::vector<Owner> all;
    {
      engine::GameObject& g = Make("Unit");
      auto& model = Model(g, health);
      auto& unit = g.AddComponent<game::BaseUnit>();
      unit.fractionSide = game::FractionSide::Enemy;
      all.push_back({"unit", &unit, PointsOf(model), false, true});
    }
    {
      engine::GameObject& g = Make("Vehicle");
      auto& model = g.AddComponent<game::PlayerModel>();
      auto& car = g.AddComponent<game::PlayerController>();
      model.SetHealthPoints(health);
      all.push_back({"vehicle", &car, [&model] { return model.HealthPoints(); }});
    }
    {
      engine::GameObject& g = Make("Camp");
      auto& model = Model(g, health);
      all.push_back({"camp", &g.AddComponent<game::EnemyCamp>(), PointsOf(model), true});
    }
    {
      engine::GameObject& g = Make("Tower");
      g.AddComponent<engine::BoxCollider>();
      auto& model = Model(g, health);
      all.push_back({"tower", &g.AddComponent<game::Tower>(), PointsOf(model)});
    }
    {
      engine::GameObject& g = Make("Kaiju");
      g.AddComponent<engine::Animator>();
      auto& model = Model(g, health);
      g.AddComponent<game::KaijuAnimationManager>();
      all.push_back({"monster", &g.AddComponent<game::Kaiju>(), PointsOf(model), true});
    }
    InjectAll();
    Frame();  // the owners' start steps; the camp and the monster fill the boss bar
    {
      engine::GameObject& g = Make("Live");
      auto& live = g.AddComponent<game::Live>();
      live.isMiniBoss = true;
      InjectAll();
      Frame();
      live.SetHealthOnEvent(health);
      all.push_back({"boss health", &live, [&live] { return live.CurrentHealth(); }, true});
    }
    return all;
  }

  game::BossBar* bossBar = nullptr;
};

TEST_F(HealthTest, EveryOwnerTakesHitsByTheOneRuleAndDiesOnce) {
  constexpr int health = 100;
  struct Hit {
    int damage;
    int after;  // the points after this hit, on a living owner
    bool dead;
  };
  // Nothing, nothing, all but one, exactly the rest, then a huge hit on the dead.
  const Hit hits[] = {{-5, 100, false}, {kMin, 100, false}, {0, 100, false}, {99, 1, false}, {1, 0, true}};
  for (int owner = 0; owner < 6; ++owner) {
    std::vector<Owner> owners = Owners(health);
    ASSERT_EQ(owners.size(), 6u);
    Owner& o = owners[static_cast<std::size_t>(owner)];
    SCOPED_TRACE(o.name);
    int deaths = 0;
    o.alive->DeadEvent().Subscribe([&](game::IAlive& dead) {
      EXPECT_EQ(&dead, o.alive);
      ++deaths;
    });
    for (const Hit& h : hits) {
      bossBar->healthText->text = "stale";
      o.alive->GetDamage(h.damage);
      EXPECT_EQ(o.points(), h.after) << "after a hit of " << h.damage;
      EXPECT_EQ(o.alive->IsDead(), h.dead) << "after a hit of " << h.damage;
      if (o.onBossBar) {
        EXPECT_EQ(bossBar->healthText->text, std::to_string(h.after)) << "the bar after " << h.damage;
      }
    }
    o.alive->GetDamage(kMax);
    o.alive->GetDamage(kMax);
    o.alive->Die();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(o.points(), o.hitAfterDeath ? kMin : 0) << "a dead owner's health never wraps";
  }
}

TEST_F(HealthTest, AHugeFirstHitKillsOnceWithoutWrapping) {
  for (int owner = 0; owner < 6; ++owner) {
    std::vector<Owner> owners = Owners(5);
    Owner& o = owners[static_cast<std::size_t>(owner)];
    SCOPED_TRACE(o.name);
    int deaths = 0;
    o.alive->DeadEvent().Subscribe([&](game::IAlive&) { ++deaths; });
    o.alive->GetDamage(kMax);
    EXPECT_TRUE(o.alive->IsDead());
    EXPECT_EQ(o.points(), 5 - kMax);
    EXPECT_EQ(deaths, 1);
  }
}

}  // namespace
