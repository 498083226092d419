// The level bosses: the camp's reveal and death, towers, the monster, the
// mini-boss's zones and health, and the bonus monster's targets and fall.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/targeting/CampTargetHolder.h"
#include "game/battle/targeting/EnemyTargetHolder.h"
#include "game/battle/targeting/KaijuTargetHolder.h"
#include "game/battle/death/VehiclePartManager.h"
#include "game/bosses/BonusKaiju.h"
#include "game/bosses/Camp.h"
#include "game/bosses/Kaiju.h"
#include "game/bosses/Live.h"
#include "game/bosses/MiniBoss.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/battle/weapons/UnitWeapon.h"
#include "game/ui/HudBars.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"
#include "tests/game/battle/TargetingFixture.h"

namespace {

using engine::Vector3;
using game::FractionSide;
using game::UnitState;
using targeting_test::FakeFighter;

class BossTest : public targeting_test::TargetingTest {
 protected:
  BossTest() {
    bossBar = &MakeBossBar();
  }

  game::UnitData Stats(int health, int range) {
    game::UnitData d;
    d.healthPoints = health;
    d.attackDistance = range;
    d.fractionSide = FractionSide::Enemy;
    return d;
  }
  static void Model(engine::GameObject& g, const game::UnitData& data) {
    auto& m = g.AddComponent<game::UnitModel>();
    m.unitData = data;
    m.GetStatsFromData();
  }
  template <class H>
  H& Holder(engine::GameObject& owner) {
    engine::GameObject& h = owner.CreateChild("TargetHolder");
    h.AddComponent<engine::BoxCollider>();
    H& made = h.AddComponent<H>();
    InjectAll();
    return made;
  }
  FakeFighter& Player(Vector3 at) {
    FakeFighter& f = Fighter(FractionSide::Support, at);
    registry->AddUnit(f);
    return f;
  }
  float BarAlpha() const { return bossBar->Group()->alpha(); }
  /// An object switched off while it is put together, as a template is.
  engine::GameObject& Off(const char* name) {
    engine::GameObject& g = Make(name);
    g.SetActive(false);
    return g;
  }

  game::BossBar* bossBar = nullptr;
};

// --- camp and towers ---

TEST_F(BossTest, TheCampRevealsOnceAtACheckAfterTheAttackAndDiesOnce) {
  engine::GameObject& g = Make("Camp");
  Model(g, Stats(100, 10));
  auto& camp = g.AddComponent<game::EnemyCamp>();
  camp.targetHolder = &Holder<game::CampTargetHolder>(g);
  int shown = 0, attacks = 0, idles = 0, camera = 0, deaths = 0;
  camp.ShowCamp.Subscribe([&](game::IAlive&) { ++shown; });
  camp.Attack.Subscribe([&](UnitState) { ++attacks; });
  camp.Idle.Subscribe([&](UnitState) { ++idles; });
  camp.MoveCameraUp.Subscribe([&] { EXPECT_EQ(shown, 1) << "listeners hear the reveal before the camera"; ++camera; });
  camp.DeadEvent().Subscribe([&](game::IAlive&) { ++deaths; });
  FakeFighter& near = Player({0, 0, 3});
  InjectAll();
  Advance(2.5);  // close, but the battle has not started
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(BarAlpha(), 0);
  StartAttack();
  Advance(1.0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(attacks, 1);
  EXPECT_EQ(camera, 1);
  EXPECT_EQ(BarAlpha(), 1);
  const int idleBefore = idles;
  Advance(3);
  EXPECT_EQ(shown, 1) << "the reveal happens once";
  EXPECT_EQ(idles, idleBefore) << "no idle after the reveal";
  camp.GetDamage(100);  // exactly the health
  camp.GetDamage(5);
  camp.Die();
  EXPECT_TRUE(camp.IsDead());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(g.GetComponent<game::UnitModel>()->healthPoints, 0) << "hits on a dead camp are ignored";
  (void)near;
}

TEST_F(BossTest, ACampKilledBeforeItsRevealIsNeverRevealed) {
  engine::GameObject& g = Make("Camp");
  Model(g, Stats(50, 10));
  auto& camp = g.AddComponent<game::EnemyCamp>();
  camp.targetHolder = &Holder<game::CampTargetHolder>(g);
  int shown = 0;
  camp.ShowCamp.Subscribe([&](game::IAlive&) { ++shown; });
  FakeFighter& fighter = Player({0, 0, 200});
  InjectAll();
  StartAttack();
  Advance(1.5);
  camp.GetDamage(60);
  fighter.transform().SetPosition({0, 0, 2});
  Advance(3);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(BarAlpha(), 0);
}

TEST_F(BossTest, ATowerSwitchesItsSoldiersByRangeAndShakesAroundItsBaseScale) {
  engine::GameObject& g = Off("Tower");
  g.transform().SetLocalScale({2, 2, 2});
  g.AddComponent<engine::BoxCollider>();
  Model(g, Stats(1000, 10));
  auto& tower = g.AddComponent<game::Tower>();
  auto& holder = Holder<game::EnemyTargetHolder>(g);
  auto& soldier = g.CreateChild("Soldier").AddComponent<game::TowerUnit>();
  soldier.targetHolder = &holder;
  tower.towerUnits.emplace_back(&soldier);
  g.SetActive(true);
  FakeFighter& fighter = Player({0, 0, 5});
  Frame();
  EXPECT_EQ(tower.CurrentState(), UnitState::Idle);
  StartAttack();
  Frame();
  EXPECT_EQ(tower.CurrentState(), UnitState::Attack);
  EXPECT_EQ(soldier.unitState, UnitState::Attack);
  tower.ChangeState(UnitState::Walk);  // a group's wake-up
  EXPECT_EQ(tower.CurrentState(), UnitState::Attack);
  fighter.transform().SetPosition({0, 0, 100});
  Frame();
  EXPECT_EQ(tower.CurrentState(), UnitState::Idle);
  EXPECT_EQ(soldier.unitState, UnitState::Idle);

  // Steady fire: every frame a hit; the scale never leaves a band around the base.
  for (int i = 0; i < 40; ++i) {
    tower.GetDamage(1);
    Advance(0.03);
    const Vector3 s = g.transform().localScale();
    for (int a = 0; a < 3; ++a) {
      EXPECT_GT(s[a], 2 * 0.8f);
      EXPECT_LT(s[a], 2 * 1.2f);
    }
  }
  Advance(1.5);
  EXPECT_EQ(g.transform().localScale(), Vector3(2, 2, 2));
  tower.GetDamage(959);
  EXPECT_FALSE(tower.IsDead()) << "1 health left";
  tower.GetDamage(1);  // exactly the rest
  EXPECT_TRUE(tower.IsDead());
  EXPECT_FALSE(soldier.gameObject().activeSelf());
}

TEST_F(BossTest, TheBossBarHidesAtExactlyZeroAndNotAtOne) {
  bossBar->SetSliderAplha(1);
  bossBar->SetMaxValue(10, 10);
  bossBar->SetCurrentValue(1);
  EXPECT_EQ(BarAlpha(), 1);
  bossBar->SetCurrentValue(0);
  EXPECT_EQ(BarAlpha(), 0);
}

// The camp's death: its forward wall goes, its debris falls and 2 s later
// shrinks to nothing over 0.8 s.
TEST_F(BossTest, TheCampsDeathHidesItsForwardWallAndItsDebrisShrinksAfterTwoSeconds) {
  engine::GameObject& g = Off("Camp");
  Model(g, Stats(100, 10));
  auto& camp = g.AddComponent<game::EnemyCamp>();
  camp.targetHolder = &Holder<game::CampTargetHolder>(g);
  auto& wall = g.CreateChild("ForwardWall").AddComponent<engine::MeshRenderer>();
  camp.forwardWall = &wall;
  engine::GameObject& parts = g.CreateChild("Parts");
  std::vector<engine::Transform*> pieces;
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& piece = parts.CreateChild("Piece");
    piece.AddComponent<engine::MeshRenderer>();
    piece.AddComponent<engine::Rigidbody>();
    piece.AddComponent<game::CampPart>();
    pieces.push_back(&piece.transform());
  }
  parts.AddComponent<game::CampPartManager>();
  InjectAll();
  g.SetActive(true);
  Frame();
  EXPECT_FALSE(pieces[0]->GetComponent<engine::MeshRenderer>()->enabled()) << "hidden until the camp breaks";
  camp.GetDamage(100);
  EXPECT_FALSE(wall.enabled());
  for (engine::Transform* t : pieces) {
    EXPECT_TRUE(t->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(t->parent(), nullptr) << "the piece falls on its own";
  }
  Advance(1.9);
  EXPECT_EQ(pieces[0]->localScale(), Vector3(1, 1, 1)) << "not yet";
  Advance(0.5);  // 2.4 s: shrinking
  EXPECT_GT(pieces[0]->localScale().x, 0);
  EXPECT_LT(pieces[0]->localScale().x, 1);
  Advance(0.5);  // 2.9 s
  for (engine::Transform* t : pieces) EXPECT_EQ(t->localScale(), Vector3(0, 0, 0));
}

// --- the monster ---

struct KaijuParts {
  // Non-owning pointers into one monster's object tree. They must not be used after that object
  // has been destroyed.
  game::Kaiju* kaiju;
  game::KaijuAnimationManager* anim;
  engine::MeshRenderer* body;
};

class KaijuTest : public BossTest {
 protected:
  KaijuParts MakeKaiju() {
    engine::GameObject& g = Off("Kaiju");
    g.AddComponent<engine::Animator>();
    Model(g, Stats(500, 10));
    auto& anim = g.AddComponent<game::KaijuAnimationManager>();
    auto& body = g.CreateChild("Mesh").AddComponent<engine::MeshRenderer>();
    auto& holder = Holder<game::KaijuTargetHolder>(g);
    auto& k = g.AddComponent<game::Kaiju>();
    k.meshRenderer = &body;
    k.meshTransform = &body.transform();
    k.targetHolder = &holder;
    InjectAll();
    g.SetActive(true);
    return {&k, &anim, &body};
  }
};

TEST_F(KaijuTest, ComesOutOnceInBattleThenSwitchesIdleAndAttackByRange) {
  KaijuParts p = MakeKaiju();
  int cameOut = 0;
  p.kaiju->KaijuCameOut.Subscribe([&](game::IAlive&) { ++cameOut; });
  FakeFighter& fighter = Player({0, 0, 4});
  Advance(1);
  EXPECT_EQ(cameOut, 0) << "not before the attack";
  EXPECT_FALSE(p.body->enabled());
  StartAttack();
  Frame();
  Frame();
  EXPECT_EQ(cameOut, 1);
  EXPECT_TRUE(p.body->enabled());
  EXPECT_EQ(p.kaiju->CurrentState(), UnitState::Prepare) << "until the coming-out clip ends";
  // Called by hand in place of the end of the coming-out clip. Without it the monster would stay
  // in Prepare and the attack state checked next would not be reached.
  p.anim->IsCameOut();
  Frame();
  EXPECT_EQ(p.kaiju->CurrentState(), UnitState::Attack);
  EXPECT_EQ(BarAlpha(), 0);
  Frame();  // its first attack frame shows the bar
  EXPECT_EQ(BarAlpha(), 1);
  p.kaiju->ChangeState(UnitState::Walk);
  EXPECT_EQ(p.kaiju->CurrentState(), UnitState::Attack) << "a group's wake-up changes nothing";
  fighter.transform().SetPosition({0, 0, 1000});  // beyond the widened range
  Frame();
  EXPECT_EQ(p.kaiju->CurrentState(), UnitState::Idle);
  // Two more seconds out of range show that going idle does not make the monster come out a second
  // time.
  Advance(2);
  EXPECT_EQ(cameOut, 1);
}

TEST_F(KaijuTest, AMonsterKilledWhileHiddenNeverComesOutAndSinksAfterThreeSeconds) {
  KaijuParts p = MakeKaiju();
  int cameOut = 0;
  p.kaiju->KaijuCameOut.Subscribe([&](game::IAlive&) { ++cameOut; });
  Frame();
  p.kaiju->GetDamage(500);
  EXPECT_TRUE(p.kaiju->IsDead());
  Player({0, 0, 3});
  StartAttack();
  Advance(1);
  EXPECT_EQ(cameOut, 0);
  EXPECT_FALSE(p.body->enabled());
  EXPECT_NE(p.anim->previousAnimHash, game::KaijuAnimationManager::CAME_OUT_HASH) << "Start never overrides Death";
  EXPECT_EQ(p.anim->previousAnimHash, game::KaijuAnimationManager::DIE_HASH);

  // Died about 1 s ago: it stands until 3 s, then sinks 0.1 a frame to -15.
  engine::Transform& mesh = p.body->transform();
  Advance(1.9);
  EXPECT_EQ(mesh.position().y, 0);
  EXPECT_TRUE(p.kaiju->GetComponent<engine::Animator>()->enabled());
  Advance(0.2);
  EXPECT_FALSE(p.kaiju->GetComponent<engine::Animator>()->enabled());
  const float early = mesh.position().y;
  EXPECT_LT(early, 0);
  EXPECT_GT(early, -2);
  Frame();
  EXPECT_NEAR(mesh.position().y, early - 0.1f, 1e-4f);
  Advance(3);
  const float bottom = mesh.position().y;
  EXPECT_LE(bottom, -15);
  EXPECT_GT(bottom, -15.11f) << "it stops at -15";
  Advance(1);
  EXPECT_EQ(mesh.position().y, bottom);
}

TEST_F(KaijuTest, HitsAfterDeathAreIgnored) {
  KaijuParts p = MakeKaiju();
  Frame();
  bossBar->SetSliderAplha(1);
  p.kaiju->GetDamage(499);
  EXPECT_FALSE(p.kaiju->IsDead());
  EXPECT_EQ(BarAlpha(), 1);
  p.kaiju->GetDamage(1);  // exactly the rest
  EXPECT_TRUE(p.kaiju->IsDead());
  EXPECT_EQ(BarAlpha(), 0);
  p.kaiju->GetDamage(40);
  EXPECT_EQ(p.kaiju->GetComponent<game::UnitModel>()->healthPoints, 0);
  EXPECT_EQ(bossBar->healthText->text, "0");
}

TEST_F(KaijuTest, InstanceIsNoneOnceTheMonsterIsGone) {
  KaijuParts p = MakeKaiju();
  EXPECT_EQ(game::Kaiju::Instance(), p.kaiju);
  // The frame that follows lets the destruction take effect. Instance() must then return null, not
  // a pointer to the old monster.
  engine::Destroy(p.kaiju->gameObject());
  Frame();
  EXPECT_EQ(game::Kaiju::Instance(), nullptr);
}

// --- the mini-boss and boss health ---

class MiniBossTest : public BossTest {
 protected:
  // Four groups A..D of one fighter each, then the tank with three zones.
  void Build() {
    for (int i = 0; i < 4; ++i) {
      std::vector<FakeFighter*> members;
      Group({{static_cast<float>(10 * i), 0, 30}}, &members);
      fighters.push_back(members.front());
    }
    engine::GameObject& g = Off("MiniBoss");
    live = &g.AddComponent<game::Live>();
    live->isMiniBoss = true;
    g.AddComponent<game::MinibossMovement>();
    tank = &g.AddComponent<game::TankMiniBoss>();
    for (int z = 0; z < 3; ++z) {
      engine::GameObject& zone = Make("Zone");
      zone.CreateChild("Point").AddComponent<game::PatrolPosition>();
      zones.push_back(&zone.AddComponent<game::PatrolPositionManager>());
      tank->positionManagers.emplace_back(zones.back());
    }
    engine::GameObject& parts = g.CreateChild("Parts");
    wreck = &parts.AddComponent<game::VehiclePartManager>();
    InjectAll();
    g.SetActive(true);
    Frame();
    StartAttack();
    Frame();
  }
  void Falls(const std::vector<int>& falls, const std::vector<int>& zoneAfter, const std::vector<int>& watchedAfter);
  game::IEnemyGroup* GroupOf(int i) {
    return fighters[static_cast<std::size_t>(i)]->gameObject().parent()->GetComponent<game::EnemyGroup>();
  }
  int Zone() const {
    auto* m = tank->gameObject().GetComponent<game::MinibossMovement>()->PositionManager();
    for (std::size_t i = 0; i < zones.size(); ++i)
      if (zones[i] == m) return static_cast<int>(i);
    return -1;
  }

  // Index 0 to 3 stands for groups A to D, and the same numbers are used in the lists passed to
  // Falls.
  std::vector<FakeFighter*> fighters;
  std::vector<game::PatrolPositionManager*> zones;
  game::Live* live = nullptr;
  game::TankMiniBoss* tank = nullptr;
  game::VehiclePartManager* wreck = nullptr;
};

// Groups A=0..D=3 fall in the given order; after each fall the zone and the
// watched group (-1 for none).
void MiniBossTest::Falls(const std::vector<int>& falls, const std::vector<int>& zoneAfter,
                         const std::vector<int>& watchedAfter) {
  Build();
  EXPECT_EQ(tank->WatchedGroup(), GroupOf(1));
  EXPECT_EQ(Zone(), 0);
  // Both expectation lists need an entry for each fall, since they are indexed without a bounds
  // check.
  for (std::size_t i = 0; i < falls.size(); ++i) {
    // No frame runs between the death and the checks, so the tank has to react within the Die call
    // itself.
    fighters[static_cast<std::size_t>(falls[i])]->Die();
    EXPECT_EQ(Zone(), zoneAfter[i]) << "after fall " << i;
    game::IEnemyGroup* expected = watchedAfter[i] < 0 ? nullptr : GroupOf(watchedAfter[i]);
    EXPECT_EQ(tank->WatchedGroup(), expected) << "after fall " << i;
  }
}

// B falls: zone 1, watching C. C falls: zone 2, watching D. D falls: only A is left, so the zone
// stays at 2 and nothing is watched.
TEST_F(MiniBossTest, EachWatchedDefeatMovesItOnUntilOneGroupIsLeft) { Falls({1, 2, 3}, {1, 2, 2}, {2, 3, -1}); }

// A's fall leaves B watched and the zone at 0. When B falls next, the tank skips C and watches D.
// Both sequences fit a rule that takes the second of the groups still standing: here C and D
// remain, so D is chosen.
TEST_F(MiniBossTest, AnUnwatchedDefeatChangesNothing) { Falls({0, 1}, {0, 1}, {1, 3}); }

TEST_F(MiniBossTest, TakesTheVehiclesHealthOnceShowsItOnTheBossBarAndFallsOnceIntoAWreck) {
  Build();
  engine::GameObject& car = Off("Vehicle");
  auto& model = car.AddComponent<game::PlayerModel>();
  auto& controller = car.AddComponent<game::PlayerController>();
  car.SetActive(true);
  registry->AddUnit(controller);  // as the vehicle's squad lists it at its start
  model.SetHealthPoints(700);
  int deaths = 0, damage = 0;
  live->DeadEvent().Subscribe([&](game::IAlive&) { ++deaths; });
  live->DamageEvent().Subscribe([&] { ++damage; });
  EXPECT_EQ(live->CurrentHealth(), 1) << "until the vehicle's first stats";
  EXPECT_EQ(BarAlpha(), 0);

  state->e_onAllUnitsLoading();  // the vehicle's first stats are known
  EXPECT_EQ(live->CurrentHealth(), 700);
  EXPECT_EQ(live->MaxHealth(), 700);
  EXPECT_EQ(BarAlpha(), 1) << "the mini-boss's health is on the boss bar";
  EXPECT_EQ(bossBar->GetSlider()->maxValue(), 700);
  EXPECT_EQ(bossBar->healthText->text, "700");
  model.SetHealthPoints(1400);  // a gold vehicle's doubling
  state->e_onAllUnitsLoading();
  model.HealthChanged(1400);
  EXPECT_EQ(live->CurrentHealth(), 700) << "copied once, and deaf to the vehicle's announcements";

  damage = 0;
  live->GetDamage(699);
  EXPECT_FALSE(live->IsDead());
  EXPECT_EQ(bossBar->healthText->text, "1");
  EXPECT_EQ(BarAlpha(), 1);
  live->GetDamage(1);  // exactly the rest
  EXPECT_TRUE(live->IsDead());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(BarAlpha(), 0) << "hidden at zero";
  EXPECT_TRUE(wreck->IsExploded());
  live->GetDamage(50);
  EXPECT_EQ(live->CurrentHealth(), 0) << "later hits are ignored";
  EXPECT_EQ(bossBar->healthText->text, "0");
  EXPECT_EQ(damage, 2);
  live->SetCurrentHealth(-5);  // set again below zero: no second death
  EXPECT_EQ(deaths, 1);
}

// A gun that counts what its owner asks of it.
class CountingGun : public game::UnitWeapon {
 public:
  int calls = 0;
  void Shoot() override { ++calls; }
};

TEST_F(BossTest, TheTurretFiresOnceEveryCooldownInBattleAndNeverAfterTheTanksDeath) {
  engine::GameObject& tank = Off("MiniBoss");
  Model(tank, Stats(1, 20));
  auto& live = tank.AddComponent<game::Live>();
  live.isMiniBoss = true;
  engine::GameObject& turret = tank.CreateChild("Turret");
  auto& tower = turret.AddComponent<game::MiniBossTankTower>();
  tower.targetHolder = &Holder<game::EnemyTargetHolder>(turret);
  tower.cooldown = 4;
  auto& gun = turret.CreateChild("Gun").AddComponent<CountingGun>();
  gun.isBossGun = true;
  InjectAll();
  tank.SetActive(true);
  Player({0, 0, 3});
  Advance(6);
  EXPECT_EQ(gun.calls, 0) << "not before the battle";
  StartAttack();  // more than a cooldown after the start: the first shot leaves at once
  Frame();
  EXPECT_EQ(gun.calls, 1);
  Advance(3.9);
  EXPECT_EQ(gun.calls, 1);
  Advance(0.2);
  EXPECT_EQ(gun.calls, 2);
  Advance(4);
  EXPECT_EQ(gun.calls, 3);
  live.GetDamage(1);
  Advance(9);
  EXPECT_EQ(gun.calls, 3) << "a wreck does not fire";
}

TEST_F(BossTest, APatrolPauseStartsWithinTwoAndAHalfOfThePoint) {
  for (const float d : {2.4f, 2.5f, 2.6f}) {
    SCOPED_TRACE(d);
    engine::GameObject& zone = Make("Zone");
    zone.CreateChild("Point").AddComponent<game::PatrolPosition>().transform().SetPosition({0, 0, d});
    auto& points = zone.AddComponent<game::PatrolPositionManager>();
    auto& movement = Make("MiniBoss").AddComponent<game::MinibossMovement>();
    Frame();
    movement.SetCanMove(true);
    movement.ChangePosManager(points);
    Frame();
    EXPECT_EQ(movement.IsWaiting(), d <= 2.5f);
  }
}

TEST_F(BossTest, TheBonusMonstersHealthIsRefilledAtEveryVehicleAnnouncement) {
  auto& live = Make("Monster").AddComponent<game::Live>();
  live.bossBar = bossBar;
  InjectAll();
  Frame();
  engine::GameObject& car = Make("Vehicle");  // the vehicle comes after the level
  auto& model = car.AddComponent<game::PlayerModel>();
  registry->AddUnit(car.AddComponent<game::PlayerController>());  // as its squad lists it
  Frame();
  model.HealthChanged(900);
  EXPECT_EQ(live.CurrentHealth(), 900);
  live.GetDamage(300);
  model.HealthChanged(1200);  // an upgrade mid-level
  EXPECT_EQ(live.CurrentHealth(), 1200);
  EXPECT_EQ(live.MaxHealth(), 1200);
  EXPECT_EQ(BarAlpha(), 1);
}

// --- the bonus level ---

class BonusTest : public BossTest {
 protected:
  game::TowerPoint& Point(Vector3 at) {
    engine::GameObject& g = Make("TowerPoint");
    g.transform().SetPosition(at);
    g.AddComponent<engine::BoxCollider>();
    // Exactly the blow's 10000: a weaker blow would leave it standing.
    Model(g, Stats(10000, 5));
    g.AddComponent<game::FriendTower>().fractionSide = FractionSide::Support;
    return g.AddComponent<game::TowerPoint>();
  }
  game::BonusLevelKaiju& Monster(Vector3 at) {
    engine::GameObject& g = Make("BonusKaiju");
    g.transform().SetPosition(at);
    g.AddComponent<engine::Animator>();
    g.AddComponent<game::BonusKaijuAnimator>();
    monsterLive = &g.AddComponent<game::Live>();
    auto& monster = g.AddComponent<game::BonusLevelKaiju>();
    InjectAll();
    return monster;
  }
  game::Live* monsterLive = nullptr;
};

TEST_F(BonusTest, TheMonsterKeepsItsNearestLivePointAndSmashesItThenGoesIdle) {
  game::TowerPoint& a = Point({-5, 0, 20});
  game::TowerPoint& b = Point({5, 0, 20});  // as near as a: the earlier one wins
  // From the monster at z = 40 this point is 22 away, against about 20.6 for a and b, so it loses
  // the first choice narrowly.
  game::TowerPoint& c = Point({0, 0, 62});
  game::BonusLevelKaiju& m = Monster({0, 0, 40});
  m.towersPoints = {&a, &b, &c};
  Frame();
  EXPECT_EQ(monsterLive->CurrentState(), UnitState::Idle) << "before the battle";
  m.HitTower();  // a blow before a target is chosen changes nothing
  EXPECT_TRUE(a.IsALive() && b.IsALive() && c.IsALive());
  StartAttack();
  Frame();
  EXPECT_EQ(monsterLive->CurrentState(), UnitState::Walk);
  EXPECT_EQ(m.GetNearestTower(), Vector3(-5, 0, 20));
  // From z = 55, c is 7 away and a about 35.4. Asking for the nearest tower again must still
  // return a, because a chosen target is kept while it lives.
  m.transform().SetPosition({0, 0, 55});  // c is nearer now, but a stays the target
  EXPECT_EQ(m.CurrentTarget(), &a);
  EXPECT_EQ(m.GetNearestTower(), Vector3(-5, 0, 20));
  m.HitTower();
  EXPECT_FALSE(a.IsALive());
  EXPECT_TRUE(a.GetTower()->IsDead()) << "10000 breaks the tower";
  EXPECT_EQ(m.towersPoints.size(), 2u);
  EXPECT_EQ(monsterLive->CurrentState(), UnitState::Walk);
  // With a gone a new choice is made from the current position, and now c wins over b.
  EXPECT_EQ(m.GetNearestTower(), Vector3(0, 0, 62));
  m.HitTower();
  // Chooses b, the last point left, so that the next blow has a target. Without this call the blow
  // could change nothing, like the one before the battle.
  m.GetNearestTower();
  m.HitTower();
  EXPECT_TRUE(m.towersPoints.empty());
  EXPECT_EQ(monsterLive->CurrentState(), UnitState::Idle);
  Frame();
  EXPECT_EQ(monsterLive->CurrentState(), UnitState::Idle) << "no target: it stands";
}

TEST_F(BonusTest, TheFallWinsAndABlowAfterDeathIsIgnored) {
  game::TowerPoint& a = Point({0, 0, 45});
  game::BonusLevelKaiju& m = Monster({0, 0, 40});
  m.towersPoints = {&a};
  Player({0, 0, 0});  // an attack needs a fighter of the player's
  Frame();
  StartAttack();
  Frame();
  // Picks a as the target while the monster is alive, so the later blow is ignored because of the
  // death and not for want of a target.
  m.GetNearestTower();
  monsterLive->SetHealthOnEvent(100);
  monsterLive->GetDamage(100);
  m.HitTower();
  EXPECT_TRUE(a.IsALive());
  // Death alone does not end the level: the state stays Battle until OnFall is called.
  EXPECT_EQ(state->CurrentState(), game::GameState::Battle);
  m.OnFall();
  EXPECT_EQ(state->CurrentState(), game::GameState::Victory);
}

TEST(WeaponLookAt, ThePitchUsesTheHorizontalDistance) {
  struct Row {
    Vector3 d;
    float pitch;
  };
  // Pitch is minus the angle of y over the horizontal length of x and z, in degrees, so a target
  // above gives a negative value. For (6, -5, 8) the length is 10 and the angle of 5 / 10 is
  // 26.565, positive because the target is below.
  const Row rows[] = {
      {{0, 10, 10}, -45},
      {{10, 10, 0}, -45},  // straight to the side: dz alone would give -90
      {{3, 0, 4}, 0},
      {{6, -5, 8}, 26.565f},
      {{-30, 40, 40}, -38.660f},
  };
  for (const Row& r : rows) EXPECT_NEAR(game::WeaponLookAt::PitchFor(r.d), r.pitch, 0.01f) << r.d.x << "," << r.d.z;
}

}  // namespace
