#include <gtest/gtest.h>

#include <set>

#include "engine/math/Random.h"
#include "game/battle/targeting/CampTargetHolder.h"
#include "game/battle/targeting/EnemyTargetHolder.h"
#include "game/battle/targeting/KaijuTargetHolder.h"
#include "game/battle/targeting/PlayerTargetHolder.h"
#include "game/battle/targeting/SupportTargetHolder.h"
#include "game/battle/targeting/UnitTargetHolder.h"
#include "tests/game/battle/TargetingFixture.h"

namespace targeting_test {
namespace {

using game::FractionSide;
using engine::Vector3;

using TargetHolderTest = TargetingTest;

TEST_F(TargetHolderTest, UnitRangesSpreadAroundTheAttackDistanceAndThePlayersDoesNot) {
  engine::Random::InitState(7);
  std::set<float> radii;
  for (int i = 0; i < 40; ++i) radii.insert(Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0}).radius);
  EXPECT_EQ(radii, (std::set<float>{8, 9, 10, 11}));
  auto& player = Shooter<game::PlayerTargetHolder>(FractionSide::Support, {0, 0, 0});
  EXPECT_EQ(player.radius, 10);
}

struct RangeRow {
  const char* what;
  bool kaijuKind;
  bool bossAttack;
  float distance;
  bool inRange;
};

TEST_F(TargetHolderTest, RangeRules) {
  const RangeRow rows[] = {
      {"inside", false, false, 4.9f, true},
      {"exactly at the radius", false, false, 5.0f, true},
      {"just beyond", false, false, 5.1f, false},
      {"boss attack, far away", false, true, 100, true},
      {"the Kaiju kind measures even with boss attack", true, true, 100, false},
  };
  for (const RangeRow& row : rows) {
    game::UnitTargetHolder* holder = row.kaijuKind ? &Shooter<game::KaijuTargetHolder>(FractionSide::Support, {0, 0, 0})
                                                   : &Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
    holder->radius = 5;
    holder->bossAttack = row.bossAttack;
    EXPECT_FALSE(holder->EnemyInRange()) << row.what << ": an empty list";
    EXPECT_EQ(holder->GetNearestEnemy(), Vector3(0, 0, 0)) << row.what;
    EXPECT_FALSE(holder->Look().enemyInRange) << row.what;
    holder->SubsrideTarget(Fighter(FractionSide::Enemy, {0, 0, row.distance}));
    EXPECT_EQ(holder->EnemyInRange(), row.inRange) << row.what;
    // The one-question form gives both answers by the same rules.
    const game::ITargetHolder::Sight sight = holder->Look();
    EXPECT_EQ(sight.enemyInRange, row.inRange) << row.what;
    EXPECT_EQ(sight.nearestEnemy, Vector3(0, 0, row.distance)) << row.what;
  }
}

TEST_F(TargetHolderTest, NearestIsTheEarliestOfEquallyNearLiveTargets) {
  auto& holder = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  FakeFighter& near = Fighter(FractionSide::Enemy, {0, 0, 2});
  FakeFighter& left = Fighter(FractionSide::Enemy, {-6, 0, 0});
  FakeFighter& right = Fighter(FractionSide::Enemy, {6, 0, 0});
  for (FakeFighter* f : {&near, &left, &right}) holder.SubsrideTarget(*f);
  EXPECT_EQ(holder.GetNearestEnemy(), Vector3(0, 0, 2));
  near.Die();
  EXPECT_EQ(holder.TargetsCount(), 2) << "a target leaves at its death";
  EXPECT_EQ(holder.GetNearestEnemy(), Vector3(-6, 0, 0));
}

// The registry keeps dead enemies listed, and the sharing holder reads that
// list: it must look past the corpse to the live enemy behind it.
TEST_F(TargetHolderTest, SharingHoldersSkipTheDeadInRangeAndNearest) {
  std::vector<FakeFighter*> enemies;
  Group({{0, 0, 3}, {0, 0, 9}}, &enemies);
  auto& holder = Shooter<game::SupportTargetHolder>(FractionSide::Support, {0, 0, 0});
  Frame();
  StartAttack();
  holder.radius = 5;
  ASSERT_TRUE(holder.EnemyInRange());
  enemies[0]->Die();
  EXPECT_EQ(registry->EnemyUnits().size(), 2u) << "the registry keeps its dead";
  EXPECT_FALSE(holder.EnemyInRange()) << "the only enemy in range is a corpse";
  EXPECT_EQ(holder.GetNearestEnemy(), Vector3(0, 0, 9));
  enemies[1]->Die();
  EXPECT_EQ(holder.GetNearestEnemy(), Vector3(0, 0, 0));
}

TEST_F(TargetHolderTest, AttackStartListsTheOtherSideAndADeathLeavesEveryHolderAtOnce) {
  FakeFighter& ally = Fighter(FractionSide::Support, {0, 0, 1});
  registry->AddUnit(ally);
  std::vector<FakeFighter*> enemies;
  Group({{0, 0, 5}}, &enemies);
  auto& unit = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  auto& player = Shooter<game::PlayerTargetHolder>(FractionSide::Support, {0, 0, 0});
  auto& enemy = Shooter<game::UnitTargetHolder>(FractionSide::Enemy, {0, 0, 8});
  Frame();
  EXPECT_EQ(unit.TargetsCount(), 0) << "nothing before the attack";
  StartAttack();
  EXPECT_EQ(unit.Targets(), std::vector<game::IAlive*>{enemies[0]});
  EXPECT_EQ(player.Targets(), std::vector<game::IAlive*>{enemies[0]});
  EXPECT_EQ(enemy.Targets(), std::vector<game::IAlive*>{&ally});
  unit.SubsrideTarget(ally);
  EXPECT_EQ(unit.TargetsCount(), 1) << "a fighter of the own side is refused";
  enemies[0]->Die();
  EXPECT_EQ(unit.TargetsCount(), 0);
  EXPECT_EQ(player.TargetsCount(), 0);
}

TEST_F(TargetHolderTest, DisablingASharingHolderLeavesTheBossToEveryOtherFighter) {
  engine::GameObject& group = Make("BossGroup");
  group.SetActive(false);  // injected before it wakes and registers
  FakeBoss& kaiju = Boss(game::BossKind::Kaiju, {0, 0, 6});
  kaiju.transform().SetParent(&group.transform());
  group.AddComponent<game::EnemyGroup>();
  InjectAll();
  group.SetActive(true);
  auto& first = Shooter<game::SupportTargetHolder>(FractionSide::Support, {0, 0, 0});
  auto& second = Shooter<game::SupportTargetHolder>(FractionSide::Support, {1, 0, 0});
  FakeFighter& ally = Fighter(FractionSide::Support, {0, 0, -3});
  registry->AddUnit(ally);
  auto& enemySide = Shooter<game::EnemyTargetHolder>(FractionSide::Enemy, {0, 0, 8});
  Frame();
  StartAttack();
  ASSERT_EQ(first.Targets(), std::vector<game::IAlive*>{&kaiju});

  first.gameObject().SetActive(false);
  enemySide.gameObject().SetActive(false);
  EXPECT_EQ(first.TargetsCount(), 0);
  EXPECT_EQ(second.Targets(), std::vector<game::IAlive*>{&kaiju});
  ASSERT_EQ(registry->EnemyUnits().size(), 1u);
  EXPECT_EQ(registry->EnemyUnits()[0].get(), &kaiju);
  EXPECT_EQ(registry->SupportUnits().size(), 1u);
}

TEST_F(TargetHolderTest, ABossRevealWidensEachKindByItsFactor) {
  FakeBoss& kaiju = Boss(game::BossKind::Kaiju, {0, 0, 50});
  FakeBoss& camp = Boss(game::BossKind::Camp, {0, 0, 60});
  auto& unit = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  auto& player = Shooter<game::PlayerTargetHolder>(FractionSide::Support, {0, 0, 0});
  auto& kaijuKind = Shooter<game::KaijuTargetHolder>(FractionSide::Support, {0, 0, 0});
  auto& campKind = Shooter<game::CampTargetHolder>(FractionSide::Enemy, {0, 0, 0}, 10, &camp.transform());
  Frame();
  auto& late = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  for (game::TargetHolder* h : std::initializer_list<game::TargetHolder*>{&unit, &kaijuKind, &campKind, &late})
    h->radius = 10;
  kaijuKind.TriggerCollider()->size = {1, 1, 3};
  campKind.TriggerCollider()->size = {1, 1, 3};
  kaiju.Reveal();
  EXPECT_EQ(unit.radius, 20);
  EXPECT_EQ(player.radius, 100);
  EXPECT_EQ(kaijuKind.radius, 200);
  EXPECT_EQ(kaijuKind.TriggerCollider()->size, Vector3(1, 1, 30));
  EXPECT_EQ(campKind.radius, 20) << "the camp kind follows its own camp";
  camp.Reveal();
  EXPECT_EQ(campKind.radius, 400);
  EXPECT_EQ(campKind.TriggerCollider()->size, Vector3(1, 1, 30));
  EXPECT_EQ(unit.radius, 40);
  EXPECT_EQ(late.radius, 10) << "a holder that had not started misses the reveal";
}

TEST_F(TargetHolderTest, AHolderFollowsTheFirstActiveBossOfEachKindInSceneOrder) {
  // Scene order puts the later-made boss under the first root ahead of the
  // boss made as a root of its own; a boss that woke inactive, one destroyed
  // and one of a disabled component follow the scene's rules.
  engine::GameObject& early = Make("EarlyRoot");
  FakeBoss& rootBoss = Boss(game::BossKind::Kaiju, {0, 0, 50});
  FakeBoss& childBoss = Boss(game::BossKind::Kaiju, {0, 0, 50});
  childBoss.transform().SetParent(&early.transform());
  FakeBoss& hidden = Boss(game::BossKind::Camp, {0, 0, 60});
  hidden.gameObject().SetActive(false);
  FakeBoss& camp = Boss(game::BossKind::Camp, {0, 0, 60});
  FakeBoss& gone = Boss(game::BossKind::Camp, {0, 0, 60});
  engine::Destroy(gone.gameObject());
  Frame();

  auto& first = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  Frame();
  EXPECT_EQ(first.Kaiju(), &childBoss) << "the first in the scene, not the first made";
  EXPECT_EQ(first.Camp(), &camp) << "an inactive boss and a destroyed one are skipped";

  engine::Destroy(childBoss.gameObject());
  camp.gameObject().SetActive(false);
  hidden.SetEnabled(false);
  hidden.gameObject().SetActive(true);
  Frame();
  auto& later = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  Frame();
  EXPECT_EQ(later.Kaiju(), &rootBoss) << "the only one left";
  EXPECT_EQ(later.Camp(), &hidden) << "a boss on an active object counts, its component switched off or not";

  hidden.gameObject().SetActive(false);
  engine::GameObject& kept = Make("Kept");
  FakeBoss& keptCamp = kept.AddComponent<FakeBoss>();
  keptCamp.kind = game::BossKind::Camp;
  engine::DontDestroyOnLoad(kept);
  Frame();
  auto& last = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  Frame();
  EXPECT_EQ(last.Camp(), &keptCamp) << "a boss kept across loads is found too";
}

// The frame's grid must answer as a walk over the whole list in list order
// would: the nearest live target, the earliest listed of equally near ones
// (whole-number positions make many ties), the dead skipped at once, from
// inside the battlefield, at its edge and far outside it, and after the
// fighters moved and a frame read them again.  As many fighters as a set
// reads as one list, one more (the fewest that get cells) and many.
class GridAnswersTest : public TargetingTest, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Sizes, GridAnswersTest,
                         testing::Values(static_cast<int>(game::TargetGrid::LIST_MAX),
                                         static_cast<int>(game::TargetGrid::LIST_MAX) + 1, 150));

TEST_P(GridAnswersTest, AsAWalkOverTheWholeListWould) {
  engine::Random::InitState(3);
  std::vector<Vector3> at;
  for (int i = 0; i < GetParam(); ++i)
    at.push_back(Vector3(static_cast<float>(engine::Random::Range(-30, 31)), static_cast<float>(engine::Random::Range(0, 2)),
                         static_cast<float>(engine::Random::Range(-30, 31))));
  std::vector<FakeFighter*> enemies;
  Group(at, &enemies);
  auto& shared = Shooter<game::SupportTargetHolder>(FractionSide::Support, {0, 0, 0});
  auto& own = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  Frame();
  StartAttack();
  shared.radius = own.radius = 6;

  auto check = [&](Vector3 from, const char* when) {
    const FakeFighter* best = nullptr;
    float bestDistance = 0;
    for (const FakeFighter* f : enemies) {
      if (f->dead) continue;
      float d = engine::Distance(f->transform().position(), from);
      if (!best || d < bestDistance) {
        best = f;
        bestDistance = d;
      }
    }
    const Vector3 nearest = best ? best->transform().position() : Vector3(0, 0, 0);
    const bool inRange = best && bestDistance <= 6;
    for (game::TargetHolder* h : std::initializer_list<game::TargetHolder*>{&shared, &own}) {
      h->transform().root().SetPosition(from);
      ASSERT_EQ(h->GetNearestEnemy(), nearest) << when << " from " << from.x << "," << from.y << "," << from.z;
      ASSERT_EQ(h->EnemyInRange(), inRange) << when << " from " << from.x << "," << from.y << "," << from.z;
    }
  };
  auto probes = [&](const char* when) {
    for (Vector3 from : {Vector3(0, 0, 0), Vector3(0.5f, 0, 0.5f), Vector3(-30, 0, 30), Vector3(31, 1, -31),
                         Vector3(400, 0, -250), Vector3(-1e7f, 0, 0)})
      check(from, when);
    for (int i = 0; i < 60; ++i)
      check(Vector3(engine::Random::Range(-40.0f, 40.0f), 0, static_cast<float>(engine::Random::Range(-40, 41))), when);
  };
  probes("at the start");
  for (std::size_t i = 0; i < enemies.size(); i += 3) enemies[i]->Die();
  probes("deaths within the frame");
  for (std::size_t i = 1; i < enemies.size(); i += 4)
    enemies[i]->transform().SetPosition(enemies[i]->transform().position() + Vector3(7, 0, -3));
  Frame();
  probes("after a move and a frame");
  for (FakeFighter* f : enemies) f->Die();
  probes("all dead");
}

// A holder keeps what it found from frame to frame while nothing else can
// have come as near; whatever may have must end that: another target moving
// in, the holder moving towards another, a target newly listed nearer, the
// kept one's death; of equally near ones the earliest listed wins.  Both
// kinds: one reads the registry's list, one its own.
TEST_F(TargetHolderTest, AKeptAnswerGivesWayToWhatMayHaveComeNearer) {
  std::vector<FakeFighter*> enemies;
  Group({{0, 0, 5}, {0, 0, -5.4f}, {5.5f, 0, 0}}, &enemies);
  FakeFighter& ahead = *enemies[0];
  FakeFighter& behind = *enemies[1];
  auto& shared = Shooter<game::SupportTargetHolder>(FractionSide::Support, {0, 0, 0});
  auto& own = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  Frame();
  StartAttack();
  auto expect = [&](Vector3 from, Vector3 sharedSees, Vector3 ownSees, const char* when) {
    for (game::TargetHolder* h : std::initializer_list<game::TargetHolder*>{&shared, &own})
      h->transform().root().SetPosition(from);
    Frame();
    EXPECT_EQ(shared.GetNearestEnemy(), sharedSees) << when << ": the holder reading the registry";
    EXPECT_EQ(own.GetNearestEnemy(), ownSees) << when << ": the holder with its own list";
  };
  for (int i = 0; i < 3; ++i) expect({0, 0, 0}, {0, 0, 5}, {0, 0, 5}, "nothing changes");
  behind.transform().SetPosition({0, 0, -4.9f});
  expect({0, 0, 0}, {0, 0, -4.9f}, {0, 0, -4.9f}, "another target moved in");
  ahead.transform().SetPosition({0, 0, 4.9f});
  expect({0, 0, 0}, {0, 0, 4.9f}, {0, 0, 4.9f}, "the earlier listed came as near as the kept one");
  ahead.transform().SetPosition({0, 0, 5});
  behind.transform().SetPosition({0, 0, -30});
  expect({0, 0, 0}, {0, 0, 5}, {0, 0, 5}, "it went away again");
  expect({1.5f, 0, 0}, {5.5f, 0, 0}, {5.5f, 0, 0}, "the holder moved sideways towards another");
  expect({0, 0, 0}, {0, 0, 5}, {0, 0, 5}, "and back");
  Group({{0, 0, 1}});
  expect({0, 0, 0}, {0, 0, 1}, {0, 0, 5}, "a target newly listed nearer (only the registry lists it)");
  ahead.Die();
  expect({0, 0, 0.2f}, {0, 0, 1}, {5.5f, 0, 0}, "the kept target died");
}

// Each set the grid searches keeps its own account of how far its fighters
// moved, and a kept answer is checked against the account of the set it was
// found in: a target on a holder's own list alone that moves in ends that
// holder's kept answer though nothing the registry lists moved, and a long
// run on the own lists must not let the registry's holder miss a short step
// in of a fighter the registry lists.
TEST_F(TargetHolderTest, AKeptAnswerFollowsTheMovesOfTheSetItWasFoundIn) {
  FakeFighter& ahead = Fighter(FractionSide::Enemy, {0, 0, 5});
  FakeFighter& behind = Fighter(FractionSide::Enemy, {0, 0, -5.4f});
  FakeFighter& runner = Fighter(FractionSide::Enemy, {0, 0, -40});
  std::vector<FakeFighter*> listed;
  Group({{0, 0, 25}, {0, 0, 14.4f}}, &listed);
  auto& own = Shooter<game::UnitTargetHolder>(FractionSide::Support, {0, 0, 0});
  auto& shared = Shooter<game::SupportTargetHolder>(FractionSide::Support, {0, 0, 20});
  Frame();
  StartAttack();
  for (FakeFighter* f : listed) own.UnSubscribe(*f);
  for (FakeFighter* f : {&ahead, &behind, &runner}) own.SubsrideTarget(*f);
  auto expect = [&](Vector3 ownSees, Vector3 sharedSees, const char* when) {
    Frame();
    EXPECT_EQ(own.GetNearestEnemy(), ownSees) << when << ": the holder with its own list";
    EXPECT_EQ(shared.GetNearestEnemy(), sharedSees) << when << ": the holder reading the registry";
  };
  for (int i = 0; i < 3; ++i) expect({0, 0, 5}, {0, 0, 25}, "nothing changes");
  behind.transform().SetPosition({0, 0, -4.9f});
  expect({0, 0, -4.9f}, {0, 0, 25}, "a target on the own list alone moved in");
  runner.transform().SetPosition({30, 0, -40});
  expect({0, 0, -4.9f}, {0, 0, 25}, "a target on the own list alone ran far");
  Group({{0, 0, 90}});
  expect({0, 0, -4.9f}, {0, 0, 25}, "a far fighter newly listed: both search again");
  listed[1]->transform().SetPosition({0, 0, 15.5f});
  expect({0, 0, -4.9f}, {0, 0, 15.5f}, "a target on the registry's list stepped in");
}

}  // namespace
}  // namespace targeting_test
