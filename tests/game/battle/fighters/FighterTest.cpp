#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/time/Time.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/fighters/Artillery.h"
#include "game/battle/fighters/ArtilleryUnit.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/battle/fighters/Helicopter.h"
#include "game/battle/fighters/HelicopterBlades.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/battle/fighters/YawRotation.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

using engine::Vector3;
using game::BaseUnit;
using game::FractionSide;
using game::UnitState;

class FighterTest : public battle_test::BattleTest {
 protected:
  BaseUnit& Unit(engine::GameObject& object) { return *object.GetComponent<BaseUnit>(); }
  /// A unit built from its template with `attackSpeed`, then placed in the world.
  BaseUnit& SpawnWithAttackSpeed(const char* name, float attackSpeed) {
    auto built = engine::Templates::Build(name);
    built->GetComponent<game::UnitModel>()->unitData.attackSpeed = attackSpeed;
    return Unit(eng->Spawn(std::move(built), nullptr, &eng->activeScene().container()));
  }
  /// Two riflemen side by side at z = -10 on the ground, a goal at z = 10,
  /// after their first frame (their agents are off until the attack).
  struct Walkers {
    engine::GameObject& goal;
    engine::GameObject& first;
    engine::GameObject& second;
  };
  Walkers TwoWalkers() {
    BuildGround();
    auto& goal = Make("Goal");
    goal.transform().SetPosition({0, 0, 10});
    auto& first = SpawnInSquad("Unit_Rifleman", 1, {0, 0, -10});
    auto& second = SpawnInSquad("Unit_Rifleman", 1, {3, 0, -10});
    Frame();
    return {goal, first, second};
  }
};

struct HitRow {
  const char* unit;
  UnitState before;
  UnitState after;
};

TEST_F(FighterTest, AHitWakesOnlyAnIdleEnemy) {
  const HitRow rows[] = {{"Enemy_Rifleman", UnitState::Idle, UnitState::Walk},
                         {"Enemy_Rifleman", UnitState::Prepare, UnitState::Prepare},
                         {"Enemy_Helicopter", UnitState::Prepare, UnitState::Prepare},
                         {"Enemy_Rifleman", UnitState::Attack, UnitState::Attack},
                         {"Unit_Rifleman", UnitState::Idle, UnitState::Idle}};
  for (const auto& row : rows) {
    BaseUnit& unit = Unit(std::string(row.unit).starts_with("Unit_") ? SpawnInSquad(row.unit, 1) : Spawn(row.unit));
    unit.ChangeState(row.before);
    unit.GetDamage(1);
    EXPECT_EQ(unit.CurrentState(), row.after) << row.unit << " in " << engine::EnumName(row.before);
  }
}

TEST_F(FighterTest, ExactlyZeroHealthKillsOnceAndEveryHitCounts) {
  BaseUnit& unit = Unit(Spawn("Enemy_Rifleman"));
  const int health = unit.GetUnitModel()->healthPoints;
  int deaths = 0, hits = 0;
  unit.DeadEvent().Subscribe([&](game::IAlive& dead) {
    EXPECT_EQ(&dead, static_cast<game::IAlive*>(&unit));
    ++deaths;
  });
  unit.DamageEvent().Subscribe([&] { ++hits; });

  unit.GetDamage(health - 1);
  EXPECT_FALSE(unit.IsDead()) << "1 health left";
  unit.GetDamage(1);
  EXPECT_TRUE(unit.IsDead()) << "exactly 0 health kills";
  unit.GetDamage(health);
  unit.Die();

  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(hits, 3);
  EXPECT_TRUE(unit.IsDead());
  EXPECT_EQ(unit.GetUnitModel()->healthPoints, -health);
  unit.ChangeState(UnitState::Walk);
  EXPECT_EQ(unit.CurrentState(), UnitState::Prepare) << "death is final";
}

TEST_F(FighterTest, HugeHitsNeitherWrapHealthNorHeal) {
  BaseUnit& unit = Unit(Spawn("Enemy_Rifleman"));
  const int health = unit.GetUnitModel()->healthPoints;
  unit.GetDamage(-500);
  EXPECT_EQ(unit.GetUnitModel()->healthPoints, health);
  unit.GetDamage(std::numeric_limits<int>::max());
  unit.GetDamage(std::numeric_limits<int>::max());
  EXPECT_EQ(unit.GetUnitModel()->healthPoints, std::numeric_limits<int>::min());
}

TEST_F(FighterTest, AttackWhileInRangeAndSnapBackWhenTheTargetLeaves) {
  auto& object = Spawn("Enemy_Rifleman");
  BaseUnit& unit = Unit(object);
  auto& holder = Holder(object);
  auto* anim = object.GetComponent<game::AnimationManager>();
  engine::Transform& mesh = *object.transform().Find("Mesh");
  Frame();  // start: the start rotation is recorded

  unit.ChangeState(UnitState::Walk);
  holder.inRange = true;
  holder.nearest = {10, 0, 0};  // to the right, a yaw of 90
  Frame();
  EXPECT_EQ(unit.CurrentState(), UnitState::Attack);
  Advance(1.0);
  EXPECT_EQ(unit.CurrentState(), UnitState::Attack);
  EXPECT_EQ(anim->previousAnimHash, game::AnimationManager::ATTACK_HASH);
  EXPECT_NEAR(mesh.eulerAngles().y, 90, 1) << "turned toward the target";
  auto playing = anim->GetAnimator()->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(playing.IsName("Distance Attack"));
  EXPECT_GT(playing.normalizedTime, 0.5f) << "the clip started once and kept playing";

  holder.inRange = false;
  Frame();
  EXPECT_EQ(unit.CurrentState(), UnitState::Walk);
  EXPECT_NEAR(engine::Angle(mesh.rotation(), unit.StartRotation()), 0, 1e-3) << "snapped back in the same frame";
  EXPECT_EQ(anim->previousAnimHash, game::AnimationManager::ATTACK_HASH);
  Frame();
  EXPECT_EQ(anim->previousAnimHash, game::AnimationManager::WALK_HASH) << "walks from the next frame";
}

// The attack turn's goal is built every frame for every attacker; its short
// form must give exactly the general composition's bits, zero signs included.
TEST(YawRotationTest, GivesTheGeneralEulerTurnBitForBit) {
  std::vector<float> angles = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(), 1e-30f, -1e-30f, 90, -90, 180, -180,
                               std::nextafter(180.0f, 0.0f), std::nextafter(-180.0f, 0.0f), 200, -200,
                               std::nextafter(200.0f, 300.0f), -720, 1e9f, std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (int i = -20000; i <= 20000; ++i) angles.push_back(static_cast<float>(i) * 0.01f + 0.003f);
  for (float degrees : angles) {
    const engine::Quaternion general = engine::Euler(0, degrees, 0), yaw = game::YawRotation(degrees);
    ASSERT_EQ(std::memcmp(&general, &yaw, sizeof general), 0)
        << degrees << ": " << yaw.w << " " << yaw.x << " " << yaw.y << " " << yaw.z << " (signbit y "
        << std::signbit(yaw.y) << ")";
  }
}

TEST_F(FighterTest, ShotsFollowTheAttackClipAndItsSpeed) {
  BaseUnit& normal = SpawnWithAttackSpeed("Enemy_Rifleman", 1);
  BaseUnit& fast = SpawnWithAttackSpeed("Enemy_Rifleman", 2);
  Frame();
  for (BaseUnit* unit : {&normal, &fast}) {
    Holder(unit->gameObject()).inRange = true;
    unit->ChangeState(UnitState::Idle);
  }
  Advance(2);  // into the attack clip
  int slow = 0, quick = 0;
  normal.GetAnimationManager()->ShootProjectile.Subscribe([&] { ++slow; });
  fast.GetAnimationManager()->ShootProjectile.Subscribe([&] { ++quick; });
  Advance(10);
  // The infantry clip lasts 1 s and shoots once.
  EXPECT_NEAR(slow, 10, 1);
  EXPECT_NEAR(quick, 20, 1);

  normal.Die();
  slow = 0;
  Advance(2);
  EXPECT_EQ(slow, 0) << "a dead unit's animator is off, so its gun is silent";
}

TEST_F(FighterTest, WalkersKeepTheirDestinationWhilePaused) {
  auto [goal, first, second] = TwoWalkers();
  for (auto* object : {&first, &second}) object->GetComponent<game::CharacterMovement>()->SetTarget(&goal.transform());
  Unit(first).ChangeState(UnitState::Walk);
  first.GetComponent<game::CharacterMovement>()->DisableAgent(false);
  Frame();
  auto* agent = first.GetComponent<engine::NavMeshAgent>();
  ASSERT_TRUE(agent->hasPath());
  EXPECT_NEAR(engine::Distance(agent->destination(), {0, 0, 10}), 0, 0.3f);

  pause->SetPause(true);
  goal.transform().SetPosition({8, 0, 10});
  Unit(second).ChangeState(UnitState::Walk);
  second.GetComponent<game::CharacterMovement>()->DisableAgent(false);
  Advance(0.5);
  EXPECT_NEAR(engine::Distance(agent->destination(), {0, 0, 10}), 0, 0.3f) << "the last destination stays";
  EXPECT_FALSE(second.GetComponent<engine::NavMeshAgent>()->hasPath()) << "no destination during the pause";

  pause->SetPause(false);
  Frame();
  EXPECT_NEAR(engine::Distance(agent->destination(), {8, 0, 10}), 0, 0.3f);
  EXPECT_TRUE(second.GetComponent<engine::NavMeshAgent>()->hasPath());
}

TEST_F(FighterTest, WalkersHeadForTheirFormationPointElseTheNearestTarget) {
  auto [goal, inFormation, hunter] = TwoWalkers();
  inFormation.GetComponent<game::CharacterMovement>()->SetTarget(&goal.transform());
  for (auto* object : {&inFormation, &hunter}) {
    Holder(*object).nearest = {-8, 0, 4};
    Unit(*object).ChangeState(UnitState::Walk);
    object->GetComponent<game::CharacterMovement>()->DisableAgent(false);
  }
  Frame();
  EXPECT_NEAR(engine::Distance(inFormation.GetComponent<engine::NavMeshAgent>()->destination(), {0, 0, 10}), 0, 0.3f);
  EXPECT_NEAR(engine::Distance(hunter.GetComponent<engine::NavMeshAgent>()->destination(), {-8, 0, 4}), 0, 0.3f);
}

TEST_F(FighterTest, TheAttackWakesEnemiesAndTheEndSetsTheWinnersCheering) {
  struct Row {
    game::GameState end;
    UnitState support, enemy;
  };
  const Row rows[] = {{game::GameState::Victory, UnitState::Victory, UnitState::Idle},
                      {game::GameState::Fail, UnitState::Walk, UnitState::Victory}};
  for (const auto& row : rows) {
    // A fresh game state per row: the level ends once.
    engine::Destroy(state->gameObject());
    Frame();
    state = &Make("GameStateManager").AddComponent<game::GameStateManager>();
    auto& support = SpawnInSquad("Unit_Rifleman", 1);
    auto& enemy = Spawn("Enemy_Rifleman");
    Frame();
    state->ChangeState(game::GameState::Battle);
    EXPECT_EQ(Unit(enemy).CurrentState(), UnitState::Idle);
    EXPECT_TRUE(enemy.GetComponent<engine::NavMeshAgent>()->enabled()) << "the enemy's agent goes on";
    EXPECT_EQ(Unit(support).CurrentState(), UnitState::Prepare) << "a support unit waits for its squad";
    Unit(support).ChangeState(UnitState::Walk);

    state->ChangeState(row.end);
    EXPECT_EQ(Unit(support).CurrentState(), row.support) << engine::EnumName(row.end);
    EXPECT_EQ(Unit(enemy).CurrentState(), row.enemy) << engine::EnumName(row.end);
  }
}

TEST_F(FighterTest, ADeadArtilleryPieceStillPassesStatesToItsGunner) {
  auto& object = SpawnInSquad("Unit_Artillery", 1);
  Frame();
  auto& piece = *object.GetComponent<game::Artillery>();
  auto* agent = object.GetComponent<engine::NavMeshAgent>();
  piece.Die();
  EXPECT_FALSE(agent->enabled());

  state->ChangeState(game::GameState::Victory);
  EXPECT_TRUE(agent->enabled());
  EXPECT_EQ(piece.artilleryUnit->currentState, UnitState::Victory);
  EXPECT_EQ(piece.CurrentState(), UnitState::Prepare);
}

TEST_F(FighterTest, HelicoptersRiseAtTheAttackWithoutChangingState) {
  auto& enemy = Spawn("Enemy_Helicopter");
  auto& support = SpawnInSquad("Unit_Helicopter", 1, {10, 0, 0});
  Frame();
  state->ChangeState(game::GameState::Battle);
  Advance(1.2);
  for (auto* object : {&enemy, &support}) {
    EXPECT_NEAR(object->transform().Find("Mesh")->position().y, game::Helicopter::FLY_HEIGHT, 1e-3);
    EXPECT_TRUE(object->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_EQ(Unit(*object).CurrentState(), UnitState::Prepare);
  }
}

TEST_F(FighterTest, ARotorSpinsAboutItsOwnUpAxisEveryFrame) {
  auto& object = Spawn("Enemy_Helicopter");
  engine::Transform& rotor = *object.transform().Find("Mesh")->Find("Rotor");
  const auto& blades = *rotor.GetComponent<game::HelicopterBlades>();
  const engine::Quaternion tilt = engine::Euler(10, 30, 0);
  rotor.SetLocalRotation(tilt);
  Frame();
  // As Transform::Rotate turns it: the tilt stays, the spin is added below it.
  const engine::Quaternion expected = tilt * engine::Euler(0, blades.speed * engine::Time::deltaTime(), 0);
  const engine::Quaternion turned = rotor.localRotation();
  EXPECT_EQ(std::memcmp(&turned, &expected, sizeof turned), 0)
      << turned.w << " " << turned.x << " " << turned.y << " " << turned.z;
}

}  // namespace
