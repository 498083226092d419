#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/scenes/BattleTemplates.h"
#include "game/battle/weapons/ExplosionProjectile.h"
#include "game/battle/level/Ground.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "engine/resources/Templates.h"
#include "game/battle/weapons/MultipleWeapon.h"
#include "game/battle/weapons/PhysicsProjectile.h"
#include "game/battle/targeting/UnitTargetHolder.h"
#include "game/core/AudioManager.h"
#include "tests/game/battle/TargetingFixture.h"

namespace targeting_test {
namespace {

using engine::Vector3;
using game::FractionSide;

constexpr const char* SHOT = "TestShot";
constexpr const char* SHELL = "TestShell";
constexpr const char* HIT = "TestHit";
constexpr float SPLASH = 3;

class ProjectileTest : public TargetingTest {
 protected:
  ProjectileTest() {
    game::BattleContent battle;
    battle.hitParticles.push_back({HIT, 0.2f, 2});
    game::ProjectileTemplateInfo shot;
    shot.name = SHOT;
    shot.minSpeed = 10;
    shot.maxSpeed = 30;
    shot.maxSpeedDistance = 20;
    shot.trajectory = {{0, 0, 8, 8}, {0.5f, 2, 0, 0}, {1, 0, -8, -8}};
    shot.hitParticle = HIT;
    shot.prewarm = 2;
    game::ProjectileTemplateInfo shell = shot;
    shell.name = SHELL;
    shell.kind = game::ProjectileKind::ExplosionProjectile;
    shell.data.isHasSplashDamage = true;
    shell.data.splashDamageRadius = SPLASH;
    shell.splashBuffer = 8;
    battle.projectiles = {shot, shell};
    game::RegisterBattleTemplates(battle);
    game::CreateProjectilePools();
  }

  template <class P = game::Projectile>
  P& Take(const char* pool, Vector3 at) {
    P* p = engine::ObjectPool::Take<P>(pool, at);
    EXPECT_NE(p, nullptr);
    return *p;
  }
  /// Frames until the shot is back in its pool (at most `limit`).
  int FlyOut(const game::Projectile& p, int limit = 600) {
    int frames = 0;
    while (p.IsFlying() && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(ProjectileTest, SpeedGrowsWithDistanceUntilMaxSpeedDistance) {
  struct Row {
    float maxSpeedDistance, distance, speed;
  };
  const Row rows[] = {{20, 0, 10}, {20, 10, 20}, {20, 20, 30}, {20, 45, 30},
                      // No distance to grow over: every shot is at full speed.
                      {0, 0, 30}, {0, 5, 30}, {-4, 5, 30}};
  auto& p = Take(SHOT, {0, 0, 0});
  for (const Row& row : rows) {
    p.maxSpeedDistance = row.maxSpeedDistance;
    EXPECT_FLOAT_EQ(p.SpeedFor(row.distance), row.speed) << row.maxSpeedDistance << " / " << row.distance;
  }
}

TEST_F(ProjectileTest, TheArcRisesAndLandsOnTheTargetPoint) {
  const Vector3 from{0, 1, 0}, to{0, 1, 20};
  auto& p = Take(SHOT, from);
  Vector3 landed{-1, -1, -1};
  p.OnProjectileExplosed.Subscribe([&](game::Projectile& q) { landed = q.transform().position(); });
  p.Init(to, 5, FractionSide::Support, SHOT);
  EXPECT_FLOAT_EQ(p.FlySpeed(), 30);
  EXPECT_FLOAT_EQ(p.FlyTime(), 20.0f / 30);
  EXPECT_EQ(p.GetPositionOnTrajectory(0.5f), Vector3(0, 3, 10));
  float peak = 0;
  int frames = 0;
  while (p.IsFlying() && frames < 200) {
    Frame();
    ++frames;
    if (p.IsFlying()) peak = std::max(peak, p.transform().position().y);
  }
  EXPECT_NEAR(peak, 3, 0.05f);
  EXPECT_LE(frames, static_cast<int>(std::ceil(p.FlyTime() * 60)) + 2);
  EXPECT_NEAR(engine::Distance(landed, to), 0, 1e-4f);
  EXPECT_EQ(Taken(SHOT), 0);
  EXPECT_EQ(Taken(HIT), 1) << "a hit particle where it landed";
}

TEST_F(ProjectileTest, AShotHurtsTheFirstEnemyInItsWayAndPassesItsOwnSide) {
  FakeFighter& friendBody = Fighter(FractionSide::Support, {0, 1, 6}, nullptr, 0.5f);
  FakeFighter& enemy = Fighter(FractionSide::Enemy, {0, 1, 12}, nullptr, 0.5f);
  FakeFighter& behind = Fighter(FractionSide::Enemy, {0, 1, 16}, nullptr, 0.5f);
  auto& p = Take(SHOT, {0, 1, 0});
  p.yFlyWeigth = 0;  // straight through the bodies
  p.minSpeed = p.maxSpeed = 10;
  p.Init({0, 1, 20}, 5, FractionSide::Support, SHOT);
  FlyOut(p);
  EXPECT_EQ(friendBody.hits, 0);
  EXPECT_EQ(enemy.damageTaken, 5);
  EXPECT_EQ(behind.hits, 0);
  EXPECT_EQ(Taken(SHOT), 0);
}

// A shot reaches as far as the sphere collider it has at the time: one put in
// place of the one it was built with (not a trigger, so only the shot's own
// sweep can meet with it) sets the reach from then on.
TEST_F(ProjectileTest, AShotReachesAsFarAsTheSphereColliderItHasNow) {
  FakeFighter& beside = Fighter(FractionSide::Enemy, {1.5f, 1, 10}, nullptr, 0.5f);
  auto fly = [&] {
    auto& p = Take(SHOT, {0, 1, 0});
    p.yFlyWeigth = 0;
    p.minSpeed = p.maxSpeed = 10;
    p.Init({0, 1, 20}, 5, FractionSide::Support, SHOT);
    FlyOut(p);
    return &p;
  };
  game::Projectile* p = fly();
  EXPECT_EQ(beside.hits, 0) << "a metre beside the way is out of the built sphere's reach";
  engine::Destroy(*p->GetComponent<engine::SphereCollider>());
  Frame();
  p->gameObject().AddComponent<engine::SphereCollider>().radius = 1.2f;
  ASSERT_EQ(fly(), p) << "the same shot again";
  EXPECT_EQ(beside.damageTaken, 5);
}

// The physics step sees a shot only where a frame leaves it: a fighter the
// shot passes between two frames, or meets in a last frame that falls between
// two steps, must still be hit, and the arc's end itself hurts nobody.
TEST_F(ProjectileTest, NoContactIsMissedBetweenFramesAndTheArcsEndHurtsNobody) {
  struct Row {
    const char* what;
    float speed;      // 600: ten metres a frame
    float enemyZ;     // the shot flies from z 0 to z 20
    double frame;     // seconds a frame lasts
    int damageTaken;
  };
  const Row rows[] = {{"passed between two frames", 600, 5, 1.0 / 60, 5},
                      {"met in a last frame between physics steps", 30, 20, 0.005, 5},
                      {"two metres past the arc's end", 30, 22, 1.0 / 60, 0}};
  for (const Row& row : rows) {
    FakeFighter& enemy = Fighter(FractionSide::Enemy, {0, 1, row.enemyZ}, nullptr, 0.5f);
    auto& p = Take(SHOT, {0, 1, 0});
    p.yFlyWeigth = 0;
    p.minSpeed = p.maxSpeed = row.speed;
    p.Init({0, 1, 20}, 5, FractionSide::Support, SHOT);
    for (int frames = 0; p.IsFlying() && frames < 2000; ++frames) eng->Step(row.frame);
    EXPECT_FALSE(p.IsFlying()) << row.what;
    EXPECT_EQ(enemy.damageTaken, row.damageTaken) << row.what;
    enemy.gameObject().SetActive(false);
  }
}

// A fighter standing on the target point is hit by every shot, whatever the
// frame length, so a battle cannot stall on shots that keep missing it.
TEST_F(ProjectileTest, EveryShotAtAFighterOnItsTargetPointHitsIt) {
  FakeFighter& enemy = Fighter(FractionSide::Enemy, {0, 0, 12}, nullptr, 0.5f);
  for (double frame : {1.0 / 60, 0.007, 0.013, 0.031}) {
    for (int shot = 0; shot < 5; ++shot) {
      auto& p = Take(SHOT, {0, 0, 0});
      p.Init({0, 0, 12}, 1, FractionSide::Support, SHOT);
      for (int frames = 0; p.IsFlying() && frames < 2000; ++frames) eng->Step(frame);
    }
  }
  EXPECT_EQ(enemy.hits, 20);
}

// Flight times of zero, below zero or not a number must not leave a shot in
// the air for ever.
TEST_F(ProjectileTest, ADegenerateFlightTimeEndsAtTheNextStep) {
  struct Row {
    const char* what;
    float minSpeed, maxSpeed;
    Vector3 target;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Row rows[] = {{"no distance", 10, 30, {0, 0, 0}},
                      {"no distance and no speed", 0, 0, {0, 0, 0}},
                      {"a negative speed", -5, -5, {0, 0, 10}},
                      {"no speed at all", 0, 0, {0, 0, 10}},
                      {"a target that is not a point", 10, 30, {nan, 0, 0}}};
  for (const Row& row : rows) {
    auto& p = Take(SHOT, {0, 0, 0});
    p.minSpeed = row.minSpeed;
    p.maxSpeed = row.maxSpeed;
    p.Init(row.target, 1, FractionSide::Support, SHOT);
    EXPECT_TRUE(p.IsFlying()) << row.what;
    Frame();
    EXPECT_FALSE(p.IsFlying()) << row.what;
    EXPECT_EQ(Taken(SHOT), 0) << row.what;
  }
}

TEST_F(ProjectileTest, TwoContactsInOneStepEndTheShotOnce) {
  for (const char* pool : {SHOT, SHELL}) {
    FakeFighter& a = Fighter(FractionSide::Enemy, {0, 0, 5});
    FakeFighter& b = Fighter(FractionSide::Enemy, {0, 0, 6});
    auto& p = Take(pool, {0, 0, 4});
    int ended = 0;
    p.OnProjectileExplosed.Subscribe([&](game::Projectile&) { ++ended; });
    p.Init({0, 0, 30}, 4, FractionSide::Support, pool);
    const int hitsBefore = Taken(HIT);
    p.OnTriggerEnter(*a.GetComponent<engine::Collider>());
    p.OnTriggerEnter(*b.GetComponent<engine::Collider>());
    const bool splash = std::string(pool) == SHELL;
    EXPECT_EQ(a.hits, splash ? 2 : 1) << pool << ": hit, then caught by its own blast";
    EXPECT_EQ(b.hits, splash ? 1 : 0) << pool;
    EXPECT_EQ(ended, 1) << pool;
    EXPECT_EQ(Taken(pool), 0) << pool;
    EXPECT_EQ(Taken(HIT), hitsBefore + 1) << pool;
    EXPECT_FALSE(log.Contains("was already released")) << pool << ": released twice";
    a.gameObject().SetActive(false);
    b.gameObject().SetActive(false);
  }
}

TEST_F(ProjectileTest, ASplashHurtsEveryFighterWithinItsRadiusWhateverItsSide) {
  struct Row {
    FractionSide side;
    float distance;
    bool hurt;
  };
  const Row rows[] = {{FractionSide::Enemy, 1, true},
                      {FractionSide::Support, 2, true},
                      {FractionSide::Enemy, SPLASH - 0.2f, true},
                      {FractionSide::Enemy, SPLASH + 0.3f, false},
                      {FractionSide::Support, 8, false}};
  const Vector3 blast{0, 0, 10};
  std::vector<FakeFighter*> fighters;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    float angle = static_cast<float>(i) * 70;
    Vector3 dir = engine::Euler(0, angle, 0) * engine::Forward();
    fighters.push_back(&Fighter(rows[i].side, blast + dir * rows[i].distance));
  }
  auto& shell = Take(SHELL, blast);
  shell.Init(blast, 9, FractionSide::Support, SHELL);
  FlyOut(shell);
  for (std::size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(fighters[i]->damageTaken, rows[i].hurt ? 9 : 0) << "at " << rows[i].distance;
}

// The first victim's fall can end the level, which puts the other side away:
// a victim switched off before its turn is out of the battle and takes nothing.
TEST_F(ProjectileTest, ASplashSparesAVictimSwitchedOffByAnEarlierOne) {
  const Vector3 blast{0, 0, 10};
  FakeFighter& first = Fighter(FractionSide::Enemy, blast + Vector3(1, 0, 0));
  FakeFighter& second = Fighter(FractionSide::Enemy, blast + Vector3(-1, 0, 0));
  FakeFighter& third = Fighter(FractionSide::Enemy, blast + Vector3(0, 0, 1.5f));
  int switchedOff = 0;
  auto putAway = [&](FakeFighter& hurt) {
    hurt.damageEvent.Subscribe(hurt, [&] {
      if (switchedOff++ > 0) return;
      for (FakeFighter* f : {&first, &second, &third})
        if (f->hits == 0) f->gameObject().SetActive(false);
    });
  };
  for (FakeFighter* f : {&first, &second, &third}) putAway(*f);
  auto& shell = Take(SHELL, blast);
  shell.Init(blast, 5, FractionSide::Support, SHELL);
  FlyOut(shell);
  EXPECT_EQ(switchedOff, 1);
  EXPECT_EQ(first.hits + second.hits + third.hits, 1);
}

TEST_F(ProjectileTest, ASplashConsidersNoMoreCollidersThanItsBuffer) {
  const Vector3 blast{0, 0, 10};
  std::vector<FakeFighter*> fighters;
  for (int i = 0; i < 12; ++i) fighters.push_back(&Fighter(FractionSide::Enemy, blast + Vector3(0.1f * i, 0, 0)));
  auto& shell = Take<game::ExplosionProjectile>(SHELL, blast);
  shell.Init(blast, 1, FractionSide::Support, SHELL);
  FlyOut(shell);
  int hurt = 0;
  for (auto* f : fighters) hurt += f->hits;
  // It lands among them: one contact hit, then a blast of a buffer's worth.
  EXPECT_EQ(hurt, 1 + shell.collidersLength);
}

// On the bonus level the blast reaches every collider in its radius.
TEST_F(ProjectileTest, OnTheBonusLevelASplashHasNoBuffer) {
  game::LevelTemplateInfo bonus{"TestBonusLevel", {}};
  bonus.values.levelType = game::LevelType::BONUS_KAIJU;
  engine::Templates::Register(bonus.name, [values = bonus.values] {
    auto level = std::make_unique<engine::GameObject>("TestBonusLevel");
    level->AddComponent<game::Level>().Set(values);
    return level;
  });
  auto& holder = Make("Levels");
  holder.SetActive(false);  // set up before its creation step builds the level
  auto& levels = holder.AddComponent<game::LevelManager>();
  levels.bonusLevels = {bonus};
  levels.spawnBonusLevel = true;
  holder.SetActive(true);
  InjectAll();
  ASSERT_TRUE(levels.IsBonusLevel());
  const Vector3 blast{0, 0, 10};
  std::vector<FakeFighter*> fighters;
  for (int i = 0; i < 12; ++i) fighters.push_back(&Fighter(FractionSide::Enemy, blast + Vector3(0.1f * i, 0, 0)));
  auto& shell = Take<game::ExplosionProjectile>(SHELL, blast);
  ASSERT_LT(shell.collidersLength, 12);
  shell.Init(blast, 1, FractionSide::Support, SHELL);
  FlyOut(shell);
  int hurt = 0;
  for (auto* f : fighters) hurt += f->hits;
  EXPECT_EQ(hurt, 1 + 12) << "one contact hit, then the blast on all of them";
}

TEST_F(ProjectileTest, AShellStopsHarmlesslyOnTheGround) {
  auto& ground = Make("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
  ground.AddComponent<game::Ground>();
  // Beside the point where the shell meets the ground, well inside its blast.
  FakeFighter& enemy = Fighter(FractionSide::Enemy, {1.5f, 0.5f, 5});
  auto& shell = Take(SHELL, {0, 3, 0});
  shell.yFlyWeigth = 0;
  shell.minSpeed = shell.maxSpeed = 8;
  shell.Init({0, -3, 10}, 9, FractionSide::Support, SHELL);
  FlyOut(shell);
  EXPECT_EQ(enemy.hits, 0);
  EXPECT_LT(shell.transform().position().z, 9) << "it stopped before its arc's end";
}

// A shell that stopped on the ground mid-flight must not start its next
// flight where the last one stopped.
TEST_F(ProjectileTest, AnExplosiveShotStartsEveryFlightAtItsLaunch) {
  auto& ground = Make("Ground");
  ground.AddComponent<engine::BoxCollider>().size = {2, 2, 2};
  ground.AddComponent<game::Ground>();
  auto& shell = Take(SHELL, {0, 0, -10});
  shell.yFlyWeigth = 0;
  shell.Init({0, 0, 10}, 1, FractionSide::Support, SHELL);
  FlyOut(shell);
  ASSERT_GT(shell.FlightFraction(), 0.3f) << "stopped on the ground, not at its arc's end";

  auto& again = Take(SHELL, {20, 0, 0});
  ASSERT_EQ(&again, &shell) << "the pool hands the same shell out again";
  again.Init({40, 0, 0}, 1, FractionSide::Support, SHELL);
  EXPECT_LT(again.FlightFraction(), 0.1f);
  EXPECT_NEAR(again.transform().position().x, 20, 1e-4f);
  Frame();
  EXPECT_TRUE(again.IsFlying());
}

// A shot for the physics simulation: it carries its data, body and damage,
// and its launch does nothing yet.
TEST_F(ProjectileTest, APhysicsProjectileTakesItsBodyAndItsLaunchChangesNothing) {
  auto& g = Make("PhysicsShell");
  g.transform().SetPosition({1, 2, 3});
  auto& body = g.AddComponent<engine::Rigidbody>();
  body.useGravity = false;
  auto& shot = g.AddComponent<game::PhysicsProjectile>();
  shot.projectileData.splashDamageRadius = 4;
  shot.damage = 30;
  Frame();
  EXPECT_EQ(shot.rigidbody.get(), &body);
  shot.Init();
  Advance(0.5);
  EXPECT_EQ(g.transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(body.velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(shot.damage, 30);
  EXPECT_EQ(shot.projectileData.splashDamageRadius, 4);
}

class WeaponTest : public ProjectileTest {
 protected:
  /// A support shooter whose gun of kind W has `muzzles` muzzles.
  template <class W>
  W& Gun(int muzzles, bool bossGun = false) {
    auto& holder = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0}, 20);
    engine::GameObject& root = *holder.gameObject().parent();
    // The gun reads its settings when it wakes.
    root.SetActive(false);
    root.AddComponent<engine::Animator>();
    anim = &root.AddComponent<game::AnimationManager>();
    W& gun = root.AddComponent<W>();
    gun.projectilePool = SHOT;
    gun.isBossGun = bossGun;
    gun.targetHolder = &holder;
    std::vector<engine::Ref<engine::Transform>> points;
    for (int i = 0; i < muzzles; ++i) {
      auto& m = root.CreateChild("Muzzle");
      m.transform().SetLocalPosition({static_cast<float>(i) - 1, 1, 0.5f});
      points.emplace_back(&m.transform());
    }
    gun.shootPoint = points.front();
    if constexpr (std::is_same_v<W, game::MultipleWeapon>) gun.shootPoints = points;
    root.SetActive(true);
    return gun;
  }
  game::AnimationManager* anim = nullptr;
};

TEST_F(WeaponTest, AMultipleWeaponFiresOneShotPerMuzzleAtTheNearestTarget) {
  auto& gun = Gun<game::MultipleWeapon>(3);
  std::vector<FakeFighter*> enemies;
  Group({{0, 1, 12}, {0, 1, 15}}, &enemies);
  Frame();
  anim->Shoot();
  EXPECT_EQ(Taken(SHOT), 0) << "no shot before the attack: nothing in range";
  StartAttack();
  anim->Shoot();
  EXPECT_EQ(gun.ShotsFired(), 3);
  EXPECT_EQ(Taken(SHOT), 3);
  for (auto* p : engine::Engine::Current().FindObjectsOfType<game::Projectile>()) {
    EXPECT_EQ(p->TargetPoint(), Vector3(0, 1, 12));
    EXPECT_EQ(p->Damage(), 7);
    EXPECT_EQ(p->Side(), FractionSide::Support);
  }
}

TEST_F(WeaponTest, ABossGunShootsForTheEnemyOnlyWhenItsOwnerCallsIt) {
  auto& gun = Gun<game::UnitWeapon>(1, true);
  Group({{0, 1, 12}});
  Frame();
  StartAttack();
  anim->Shoot();
  EXPECT_EQ(Taken(SHOT), 0) << "a boss gun does not follow the attack clip";
  gun.Shoot();
  ASSERT_EQ(Taken(SHOT), 1);
  EXPECT_EQ(engine::Engine::Current().FindObjectsOfType<game::Projectile>().front()->Side(), FractionSide::Enemy);
}

// The gun plays its shot through the scene's one sound service, which it gets
// injected; no shot, no sound.
TEST_F(WeaponTest, EveryShotPlaysTheGunsSoundThroughTheScenesSoundService) {
  engine::AudioClip::Register("gun", 0.2f);
  Make("Audio").AddComponent<game::AudioManager>();
  auto& gun = Gun<game::UnitWeapon>(1);
  gun.shootSound = {"Gun", "gun", 0.4f, 1.1f};
  Group({{0, 1, 12}});
  InjectAll();
  Frame();
  auto& played = engine::AudioBackend::Current().played();
  anim->Shoot();
  EXPECT_TRUE(played.empty()) << "nothing in range before the attack, so no shot";
  StartAttack();
  anim->Shoot();
  anim->Shoot();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_FLOAT_EQ(played[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(played[0].pitch, 1.1f);
}

}  // namespace
}  // namespace targeting_test
