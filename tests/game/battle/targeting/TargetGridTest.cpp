#include <gtest/gtest.h>

#include <functional>

#include "game/battle/targeting/TargetGrid.h"
#include "tests/game/battle/TargetingFixture.h"

namespace targeting_test {
namespace {

using engine::Vector3;
using game::FractionSide;
using game::TargetGrid;

using TargetGridTest = TargetingTest;

// A fighter taken off a set's list is gone from that set's entries at the
// next pass, and so is one that died: nothing of it is weighed, not even as
// the hint of the search that found it before or in the clearance the search
// reports (which counts every entry of the set, listed or not).  One still
// listed (a second listing of the same holder kind) stays.  A holder's own
// listing goes to the set of the fighter's side.
TEST_F(TargetGridTest, AFighterTakenOffAListLeavesItsSetAtTheNextPass) {
  struct Case {
    const char* name;
    TargetGrid::Set set;
    FractionSide side;
    std::function<void(TargetGrid&, FakeFighter&)> list, takeOff;
    bool stays;
  };
  const auto own = [](TargetGrid& g, FakeFighter& f) { g.TrackOwn(f); };
  const auto ownTwice = [](TargetGrid& g, FakeFighter& f) {
    g.TrackOwn(f);
    g.TrackOwn(f);
  };
  const auto unOwn = [](TargetGrid& g, FakeFighter& f) { g.UntrackOwn(f); };
  std::uint64_t order = 1;
  const auto enemies = [&](TargetGrid& g, FakeFighter& f) { g.SetRegistryOrder(f, true, order++); };
  const auto supports = [&](TargetGrid& g, FakeFighter& f) { g.SetRegistryOrder(f, false, order++); };
  const std::vector<Case> cases = {
      {"untracked", TargetGrid::Set::OwnEnemy, FractionSide::Enemy, own, unOwn, false},
      {"a supporter untracked", TargetGrid::Set::OwnSupport, FractionSide::Support, own, unOwn, false},
      {"tracked twice, untracked once", TargetGrid::Set::OwnEnemy, FractionSide::Enemy, ownTwice, unOwn, true},
      {"dead", TargetGrid::Set::OwnEnemy, FractionSide::Enemy, own, [](TargetGrid&, FakeFighter& f) { f.Die(); },
       false},
      {"off the enemy list", TargetGrid::Set::RegistryEnemies, FractionSide::Enemy, enemies,
       [](TargetGrid& g, FakeFighter& f) { g.SetRegistryOrder(f, true, TargetGrid::NOT_LISTED); }, false},
      {"off the support list", TargetGrid::Set::RegistrySupports, FractionSide::Support, supports,
       [](TargetGrid& g, FakeFighter& f) { g.SetRegistryOrder(f, false, TargetGrid::NOT_LISTED); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetGrid& grid = TargetGrid::Current();
    FakeFighter& kept = Fighter(c.side, {0, 0, 5});
    FakeFighter& near = Fighter(c.side, {0, 0, 1});
    c.list(grid, kept);
    c.list(grid, near);
    const auto keyOf = [&](const TargetGrid::Entry& e) {
      const bool own = c.set == TargetGrid::Set::OwnEnemy || c.set == TargetGrid::Set::OwnSupport;
      return own || grid.StillListed(e, c.set) ? e.order : TargetGrid::NOT_LISTED;
    };
    grid.Refresh();
    TargetGrid::Best first;
    grid.Nearest(c.set, Vector3(0, 0, 0), keyOf, first);
    ASSERT_EQ(first.alive, &near);

    c.takeOff(grid, near);
    grid.Refresh();
    TargetGrid::Best best;
    double clearance = 0;
    grid.Nearest(c.set, Vector3(0, 0, 0), keyOf, best, first.slot, &clearance);
    EXPECT_EQ(best.alive, c.stays ? static_cast<game::IAlive*>(&near) : &kept);
    EXPECT_DOUBLE_EQ(clearance, (c.stays ? 1 : 5) + TargetGrid::CLEARANCE_SPAN)
        << "what stands nearest but for the answer";

    engine::Destroy(kept.gameObject());
    engine::Destroy(near.gameObject());
    Frame();
  }
}

// A pass that finds a fighter dead leaves it out of every later pass without
// asking again; the slot it leaves once nothing lists it serves the next
// fighter listed, which is placed like any other.
TEST_F(TargetGridTest, TheSlotADeadFighterLeavesServesTheNextOne) {
  TargetGrid& grid = TargetGrid::Current();
  const auto nearest = [&grid] {
    grid.Refresh();
    TargetGrid::Best best;
    grid.Nearest(TargetGrid::Set::OwnEnemy, Vector3(0, 0, 0), [](const TargetGrid::Entry& e) { return e.order; },
                 best);
    return best;
  };
  FakeFighter& dead = Fighter(FractionSide::Enemy, {0, 0, 1});
  grid.TrackOwn(dead);
  const TargetGrid::Best first = nearest();
  ASSERT_EQ(first.alive, &dead);
  dead.Die();
  EXPECT_EQ(nearest().alive, nullptr);
  EXPECT_EQ(nearest().alive, nullptr) << "a pass after the one that found it dead";
  grid.UntrackOwn(dead);
  grid.Refresh();  // frees its slot

  FakeFighter& next = Fighter(FractionSide::Enemy, {0, 0, 2});
  grid.TrackOwn(next);
  const TargetGrid::Best best = nearest();
  EXPECT_EQ(best.alive, &next);
  EXPECT_EQ(best.slot, first.slot) << "the freed slot is the one used again";
}

}  // namespace
}  // namespace targeting_test
