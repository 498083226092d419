#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "support/EngineFixture.h"

namespace {

using engine::NavBox;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshBuildInput;
using engine::Vector3;

// A 40 x 40 m field with a 10 m wall across its middle (x -5..5, z -1..1).
NavMeshBuildInput Field(bool wall = true) {
  NavMeshBuildInput in;
  // The box is 1 m thick and centred at y = -0.5, which puts the walkable top at y = 0. The wall,
  // 2 m high and centred at y = 1, stands on it.
  in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(40, 1, 40), 0});
  if (wall) in.obstacles.push_back({Vector3(0, 1, 0), Vector3(10, 2, 2), 0});
  return in;
}

// Looks at the plan view only, so height plays no part. The margin widens the wall on all sides:
// 0.3 gives |x| < 5.3 and |z| < 1.3.
bool InsideWall(Vector3 p, float margin) { return std::abs(p.x) < 5 + margin && std::abs(p.z) < 1 + margin; }

// Distance in the ground plane. The mesh surface may lie slightly off the real ground (the queries
// below allow 0.15), which would spoil the tight tolerances.
float Flat(Vector3 a, Vector3 b) { return engine::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }

class NavMeshAgentTest : public testing_support::EngineTest {
 protected:
  NavMeshAgent& Spawn(Vector3 at, const char* name = "Soldier") {
    auto& go = Make(name);
    go.transform().SetPosition(at);
    return go.AddComponent<NavMeshAgent>();
  }
  // An agent standing at `from` and moved by hand to `to` is placed where one
  // set down at `to` is (`at`).  With time stopped the crowd moves neither.
  void ExpectPlacedAsAFreshOne(Vector3 from, Vector3 to, Vector3& at) {
    eng->SetTimeScale(0);
    NavMeshAgent& moved = Spawn(from, "Moved");
    ASSERT_TRUE(moved.isOnNavMesh());
    moved.transform().SetPosition(to);
    Frame();
    NavMeshAgent& fresh = Spawn(to, "Fresh");
    ASSERT_TRUE(moved.isOnNavMesh() && fresh.isOnNavMesh());
    at = fresh.nextPosition();
    EXPECT_EQ(moved.nextPosition(), at) << engine::ToString(at);
  }
  // Runs frames of 1/60 s until `done` or `seconds` pass, calling `each` after every frame.
  void RunFor(double seconds, const std::function<void()>& each = {}, const std::function<bool()>& done = {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frame();
      if (each) each();
      if (done && done()) return;
    }
  }
};

TEST_F(NavMeshAgentTest, BadInputFailsWithTheReasonAndKeepsNoMesh) {
  struct Case {
    const char* what;
    std::function<void(NavMeshBuildInput&, engine::NavMeshBuildSettings&)> spoil;
    const char* reason;
  };
  // Each row spoils one thing in an otherwise valid input, so the logged reason can only belong to
  // that thing.
  const Case cases[] = {
      {"no ground", [](auto& in, auto&) { in.ground.clear(); }, "no ground"},
      {"flat obstacle", [](auto& in, auto&) { in.obstacles[0].size.y = 0; }, "obstacle box 0"},
      {"zero cell", [](auto&, auto& s) { s.cellSize = 0; }, "cellSize"},
      {"all covered",
       [](auto& in, auto&) {
         // 50 x 50 m over a field of 40 x 40 m covers it with 5 m to spare on every side.
         in.obstacles[0] = {Vector3(0, 1, 0), Vector3(50, 2, 50), 0};
       },
       "no walkable area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture per row keeps one row's message from satisfying the check of the next.
    engine::ScopedLogCapture cap;
    NavMeshBuildInput in = Field();
    engine::NavMeshBuildSettings s;
    c.spoil(in, s);
    EXPECT_FALSE(NavMesh::Build(in, s));
    EXPECT_TRUE(cap.Contains(c.reason, engine::LogLevel::Error));
    EXPECT_FALSE(NavMesh::IsBuilt());
  }
}

TEST_F(NavMeshAgentTest, QueriesFindTheGroundAndPathsAroundTheWall) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  Vector3 hit;
  // The point hangs 1.5 m above the ground, within the reach of 2, so the hit keeps x and drops to
  // the surface.
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(3, 1.5f, 10), 2, hit));
  EXPECT_NEAR(hit.y, 0, 0.15f);
  EXPECT_NEAR(hit.x, 3, 0.01f);
  // The walkable ground begins an agent's radius outside the wall, at about z = 1.5, and 1 m
  // lower: some 1.8 m away, beyond the reach of 1.
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 1, 0), 1, hit)) << "the wall's inside is not walkable";
  // The wall's top is at y = 2, only 0.05 below the point, so it would be found if it counted as
  // walkable.
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 2.05f, 0), 0.5f, hit)) << "nor is its top";

  std::vector<Vector3> corners;
  ASSERT_TRUE(NavMesh::FindPath(Vector3(0, 0, -8), Vector3(0, 0, 8), corners));
  // Two corners would be a straight line through the wall; a way round it needs at least one bend.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(Flat(corners.front(), Vector3(0, 0, -8)), 0.01f);
  EXPECT_LT(Flat(corners.back(), Vector3(0, 0, 8)), 0.01f);
  // Corners clear of the wall do not prove that the line between them is, so each leg is sampled
  // in steps of a twentieth. Writing i + 1 < size() avoids the wrap of size() - 1 on an empty
  // vector.
  for (std::size_t i = 0; i + 1 < corners.size(); ++i)
    for (float t = 0; t <= 1; t += 0.05f)
      EXPECT_FALSE(InsideWall(engine::Lerp(corners[i], corners[i + 1], t), 0.1f))
          << "leg " << i << " " << engine::ToString(corners[i]) << engine::ToString(corners[i + 1]);

  EXPECT_FALSE(NavMesh::FindPath(Vector3(0, 0, -8), Vector3(100, 0, 0), corners)) << "off the mesh";
  // The vector still held the path found above, so the failed call must have emptied it.
  EXPECT_TRUE(corners.empty());
}

// The answers to where a destination lies on the mesh are kept for the mesh
// they were found on: the same point asked again, with a wider reach, or on a
// mesh built since is answered afresh.
TEST_F(NavMeshAgentTest, ADestinationAskedAgainIsFoundOnTheMeshBuiltSince) {
  const Vector3 inWall(0, 1, 0);
  ASSERT_TRUE(NavMesh::Build(Field(true)));
  NavMeshAgent& first = Spawn(Vector3(8, 0, -8));
  NavMeshAgent& second = Spawn(Vector3(-8, 0, -8));
  Frame();
  for (NavMeshAgent* a : {&first, &second}) {
    ASSERT_TRUE(a->SetDestination(inWall)) << "the wider reach finds the ground beside the wall";
    EXPECT_FALSE(InsideWall(a->destination(), 0.3f)) << engine::ToString(a->destination());
  }
  EXPECT_EQ(first.destination(), second.destination());
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshAgent& third = Spawn(Vector3(8, 0, 8));
  Frame();
  ASSERT_TRUE(third.SetDestination(inWall));
  EXPECT_LT(Flat(third.destination(), inWall), 0.01f) << "no wall there any more";
}

// The underside of a ground box is a roof: the ground under a low deck (less
// headroom than an agent's height) is not walkable, while the deck's top and
// the ground beside it are.  One lone box has nothing under it to roof over.
// However many points were asked about before, each is answered for itself.
TEST_F(NavMeshAgentTest, EveryDestinationAskedIsFoundForItself) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshAgent& agent = Spawn(Vector3(0, 0, 0));
  Frame();
  for (int round = 0; round < 2; ++round)  // the second round is answered from what was kept
    for (int i = 0; i < 400; ++i) {
      const Vector3 target(-15 + 1.5f * static_cast<float>(i % 20), 0, -15 + 1.5f * static_cast<float>(i / 20));
      ASSERT_TRUE(agent.SetDestination(target)) << engine::ToString(target);
      ASSERT_LT(Flat(agent.destination(), target), 0.01f) << engine::ToString(target) << " round " << round;
    }
}

// The underside of a ground box is a roof: the ground under a low deck (less
// headroom than an agent's height) is not walkable, while the deck's top and
// the ground beside it are.  One lone box has nothing under it to roof over.
TEST_F(NavMeshAgentTest, AGroundBoxRoofsOverTheGroundBelowIt) {
  NavMeshBuildInput in;
  in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(30, 1, 30), 0});
  in.ground.push_back({Vector3(0, 2.0f, 0), Vector3(10, 1, 10), 0});  // underside 1.5 m up
  ASSERT_TRUE(NavMesh::Build(in));
  Vector3 hit;
  // The nearest open ground is 5 m to the side and the deck's top 2.5 m up, so neither can answer
  // in its place.
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), 1, hit)) << "no headroom under the deck";
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 2.5f, 0), 0.5f, hit)) << "the deck's top";
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(10, 0, 0), 0.5f, hit)) << "the ground beside it";
  // Same spot, same ground, no deck: that it is walkable now shows that the deck alone had closed
  // it.
  in.ground.pop_back();
  ASSERT_TRUE(NavMesh::Build(in));
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), 0.5f, hit));
  EXPECT_NEAR(hit.y, 0, 0.15f);
}

// Where a point lies on the mesh does not depend on what was asked before: the
// polygon an agent stood on, or its last destination was found on, is only a
// first guess, taken when no other polygon could be the nearest.  The ground
// here runs on under a deck, and the climbing reach is so long that a point
// halfway up is within reach of both; beside them stands a block too high to
// climb.
class NavGuessTest : public NavMeshAgentTest {
 protected:
  void SetUp() override {
    in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(40, 1, 40), 0});
    in.ground.push_back({Vector3(0, 2.65f, 0), Vector3(10, 0.5f, 10), 0});  // top 2.9 m up, underside 2.4 m
    in.ground.push_back({Vector3(12, 1.05f, 0), Vector3(4, 3.1f, 4), 0});   // a block, top 2.6 m up
    settings.agentMaxClimb = 1.8f;
    ASSERT_TRUE(NavMesh::Build(in, settings));
  }
  NavMeshBuildInput in;
  engine::NavMeshBuildSettings settings;
};

TEST_F(NavGuessTest, AnAgentMovedByHandIsPlacedWhereAFreshOneWouldBe) {
  struct Case {
    const char* what;
    Vector3 from, to;
  };
  const Case cases[] = {
      {"on the ground, a step away", {8, 0, 8}, {8.3f, 0, 8.2f}},
      {"on the deck, a step away", {2, 2.9f, 2}, {2.3f, 2.9f, 2.2f}},
      {"halfway up, from under the deck", {2, 0, 2}, {2.3f, 1.55f, 2.2f}},
      {"halfway up, from the deck", {2, 2.9f, 2}, {2.3f, 1.55f, 2.2f}},
      {"high over the ground beside the block", {15, 0, 0.5f}, {15, 3.5f, 0.5f}},
      {"from the ground onto the deck", {8, 0, 8}, {2, 2.9f, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vector3 at;
    ExpectPlacedAsAFreshOne(c.from, c.to, at);
  }
}

// Above the ground by more than the climbing reach, a point is nearest the
// ground under it only while nothing else is nearer: beside a block too high
// to climb, its top may be.
TEST_F(NavMeshAgentTest, AnAgentMovedHighAboveTheGroundIsPlacedWhereAFreshOneWouldBe) {
  NavMeshBuildInput in;
  in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(40, 1, 40), 0});
  in.ground.push_back({Vector3(12, 0.5f, 0), Vector3(4, 2, 4), 0});  // a block, top 1.5 m up
  ASSERT_TRUE(NavMesh::Build(in));
  struct Case {
    const char* what;
    Vector3 from, to;
    float y;  // where the point lands
  };
  const Case cases[] = {
      {"a metre above open ground", {8, 0, 8}, {8.2f, 1, 8.1f}, 0.1f},
      {"two metres above the ground beside the block", {15, 0, 0.5f}, {14.8f, 2, 0.5f}, 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vector3 at;
    ExpectPlacedAsAFreshOne(c.from, c.to, at);
    EXPECT_NEAR(at.y, c.y, 0.15f);
  }
}

// An agent chasing a point that creeps over the ground, the deck and the air
// between has each destination found where an agent asking only about that
// point finds it.
TEST_F(NavGuessTest, AChasedDestinationIsFoundWhereAFreshQuestionFindsIt) {
  std::vector<Vector3> targets;
  for (int i = 0; i < 120; ++i) {
    const float t = static_cast<float>(i);
    targets.emplace_back(-9 + 0.17f * t, (i / 20) % 3 == 0 ? 0.0f : (i / 20) % 3 == 1 ? 1.55f : 2.9f,
                         3 + 0.05f * t);
  }
  NavMeshAgent& chaser = Spawn(Vector3(-12, 0, -12), "Chaser");
  std::vector<Vector3> chased;
  for (const Vector3& t : targets) {
    ASSERT_TRUE(chaser.SetDestination(t)) << engine::ToString(t);
    chased.push_back(chaser.destination());
  }
  // The mesh made again from the same input has the same polygons and no answers kept.
  ASSERT_TRUE(NavMesh::Build(in, settings));
  for (std::size_t i = 0; i < targets.size(); ++i) {
    NavMeshAgent& asker = Spawn(Vector3(-12, 0, -12), "Asker");
    ASSERT_TRUE(asker.SetDestination(targets[i]));
    EXPECT_EQ(asker.destination(), chased[i]) << engine::ToString(targets[i]);
    asker.SetEnabled(false);
  }
}

TEST_F(NavMeshAgentTest, AgentWalksAroundTheWallAndStopsWithinStoppingDistance) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  NavMeshAgent& agent = Spawn(Vector3(0, 0, -8));
  agent.stoppingDistance = 0.5f;
  ASSERT_TRUE(agent.isOnNavMesh());
  // Without a path the distance is infinite and not 0, so a caller comparing it with
  // stoppingDistance does not take the agent for arrived.
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));
  ASSERT_TRUE(agent.SetDestination(Vector3(0, 0, 8)));

  std::vector<Vector3> corners;
  ASSERT_TRUE(NavMesh::FindPath(Vector3(0, 0, -8), Vector3(0, 0, 8), corners));
  float planned = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) planned += engine::Distance(corners[i - 1], corners[i]);
  // A path may still be pending right after SetDestination, so a frame passes before the distance
  // is read. The tolerance of 0.3 leaves room for the step walked in it.
  Frame();
  EXPECT_NEAR(agent.remainingDistance(), planned, 0.3f) << "measured along the path round the wall";

  std::vector<float> remaining;
  bool faced = false;
  int frame = 0;
  // An ASSERT in here leaves only the lambda: the failure is recorded, but the frames and the
  // checks after them go on.
  RunFor(30, [&] {
    Vector3 p = agent.transform().position();
    ASSERT_FALSE(InsideWall(p, 0.3f)) << "at " << engine::ToString(p);
    // One sample every half second, at most 60 in the whole run. Frames with a pending path are
    // left out, as the samples are later compared with each other.
    if (++frame % 30 == 0 && !agent.pathPending()) remaining.push_back(agent.remainingDistance());
    Vector3 v = agent.velocity();
    // The heading is judged only above 2 m/s, where the velocity has a clear direction. A dot
    // product over 0.95 means less than about 18 degrees apart.
    if (engine::Magnitude(v) > 2 && engine::Dot(agent.transform().forward(), engine::Normalized(v)) > 0.95f)
      faced = true;
  });
  EXPECT_LE(Flat(agent.transform().position(), Vector3(0, 0, 8)), 0.5f + 0.05f);
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
  EXPECT_LT(engine::Magnitude(agent.velocity()), 0.01f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(faced) << "the transform turns toward its velocity";

  // The straight line is 16 m. Round corners near (5.5, -1.5) and (5.5, 1.5) the way is about 8.5
  // + 3 + 8.5 = 20 m, so more than 16 must be left after the first half second.
  ASSERT_GE(remaining.size(), 4u);
  EXPECT_GT(remaining.front(), 16) << "the path is longer than the straight line through the wall";
  // The distance left must not grow along the way; 0.01 only absorbs rounding.
  for (std::size_t i = 1; i < remaining.size(); ++i) EXPECT_LE(remaining[i], remaining[i - 1] + 0.01f) << i;
}

TEST_F(NavMeshAgentTest, ZeroStoppingDistanceEndsOnTheDestination) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshAgent& agent = Spawn(Vector3(-5, 0, -5));
  ASSERT_TRUE(agent.SetDestination(Vector3(5, 0, 5)));
  // No `done` condition: the agent gets the full 10 s, so overshooting or circling the point would
  // show in the final position.
  RunFor(10);
  EXPECT_LT(Flat(agent.transform().position(), Vector3(5, 0, 5)), 0.01f);
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance + 0.01f);
}

TEST_F(NavMeshAgentTest, LongStoppingDistanceStopsShortOfAFarDestination) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshAgent& agent = Spawn(Vector3(-15, 0, -15));
  agent.stoppingDistance = 8;
  ASSERT_TRUE(agent.SetDestination(Vector3(15, 0, 15)));
  RunFor(15);
  float left = Flat(agent.transform().position(), Vector3(15, 0, 15));
  // Together the two limits bracket the stop: no further out than the 8 m asked for, and less than
  // 1 m past that line while braking.
  EXPECT_LE(left, 8.05f);
  EXPECT_GT(left, 7.0f) << "braked in time";
  EXPECT_LT(engine::Magnitude(agent.velocity()), 0.01f);
}

// A fast agent that speeds up slowly never goes faster than it can still stop
// from, also while a short stretch of its route lies beyond the leg it walks
// (6.25 m legs for this radius: the first destination is 0.3 m past one).
TEST_F(NavMeshAgentTest, AnAgentNeverGoesFasterThanItCanBrakeFrom) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  for (const float far : {6.55f, 12.0f}) {
    NavMeshAgent& agent = Spawn(Vector3(-10, 0, 0));
    agent.speed = 10;
    agent.acceleration = 1;
    agent.stoppingDistance = 0.2f;
    const Vector3 goal(-10 + far, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    float worst = -1;  // how far the speed went over the braking speed
    RunFor(15, [&] {
      const float left = Flat(agent.transform().position(), goal) - agent.stoppingDistance;
      if (left > 0.1f)
        worst = std::max(worst, engine::Magnitude(agent.velocity()) - std::sqrt(2 * agent.acceleration * left));
    });
    EXPECT_LT(worst, 0.25f) << far << " m away";
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.25f) << far << " m away";
    agent.gameObject().SetActive(false);
  }
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsPlaceAndDestination) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  NavMeshAgent& agent = Spawn(Vector3(0, 0, -8));
  ASSERT_TRUE(agent.SetDestination(Vector3(0, 0, 8)));
  RunFor(1);
  agent.isStopped = true;
  // One frame lets the stop take effect before the position is taken as the reference; from then
  // on it must not change at all.
  Frame();
  Vector3 held = agent.transform().position();
  RunFor(2);
  EXPECT_EQ(agent.transform().position(), held);
  EXPECT_LT(engine::Magnitude(agent.velocity()), 1e-4f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(Flat(agent.destination(), Vector3(0, 0, 8)), 0.01f);

  agent.isStopped = false;
  // 20 s is only the upper limit, since the run ends on arrival. The check below fails if the time
  // ran out first.
  RunFor(20, {}, [&] { return Flat(agent.transform().position(), Vector3(0, 0, 8)) < 0.06f; });
  EXPECT_LT(Flat(agent.transform().position(), Vector3(0, 0, 8)), 0.06f);
}

TEST_F(NavMeshAgentTest, TimeScaleZeroMovesNothing) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  NavMeshAgent& agent = Spawn(Vector3(0, 0, -8));
  ASSERT_TRUE(agent.SetDestination(Vector3(0, 0, 8)));
  RunFor(0.5);
  // Frames keep running at time scale 0, so an unchanged position shows that agents follow scaled
  // time and not the number of frames.
  eng->SetTimeScale(0);
  Vector3 held = agent.transform().position();
  RunFor(2);
  EXPECT_EQ(agent.transform().position(), held);
}

TEST_F(NavMeshAgentTest, WarpTeleportsOntoTheMeshAndMoveSlidesAlongIt) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  NavMeshAgent& agent = Spawn(Vector3(0, 0, -8));
  ASSERT_TRUE(agent.SetDestination(Vector3(0, 0, 8)));
  Frame();

  // The field ends at z = 20, which puts this target 10 m outside.
  EXPECT_FALSE(agent.Warp(Vector3(0, 0, 30))) << "beyond the field, far from any walkable ground";
  EXPECT_TRUE(agent.hasPath()) << "a failed warp changes nothing";

  ASSERT_TRUE(agent.Warp(Vector3(10, 0, 10)));
  EXPECT_LT(Flat(agent.transform().position(), Vector3(10, 0, 10)), 0.01f);
  // A successful warp drops the path, whereas the failed one above kept it.
  EXPECT_FALSE(agent.hasPath());
  RunFor(1);
  EXPECT_LT(Flat(agent.transform().position(), Vector3(10, 0, 10)), 0.01f) << "no path, no walking";

  // Move acts at once: no frame runs between the call and the check.
  agent.Move(Vector3(1, 0, 0));
  EXPECT_LT(Flat(agent.transform().position(), Vector3(11, 0, 10)), 0.01f);

  // Pushed into the wall, it stops at the mesh edge, a radius short of the wall.
  ASSERT_TRUE(agent.Warp(Vector3(0, 0, -3)));
  // Unhindered, the push would end at z = -0.5, inside the wall whose face is at -1. The mesh edge
  // stops it near -1.5, which is clear of the 0.3 margin (-1.3) and still past -2.
  agent.Move(Vector3(0, 0, 2.5f));
  Vector3 p = agent.transform().position();
  EXPECT_FALSE(InsideWall(p, 0.3f)) << engine::ToString(p);
  EXPECT_GT(p.z, -2.0f) << "it did move toward the wall";
}

TEST_F(NavMeshAgentTest, MovingTheTransformPlacesTheAgentThereKeepingItsDestination) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshAgent& agent = Spawn(Vector3(-10, 0, 0));
  ASSERT_TRUE(agent.SetDestination(Vector3(10, 0, 0)));
  RunFor(0.5);
  // The agent must accept a position set from outside instead of writing its own back over it. In
  // the following frame it may already take a step toward the destination, hence the tolerance of
  // 0.2.
  agent.transform().SetPosition(Vector3(5, 0, 5));
  Frame();
  EXPECT_LT(Flat(agent.transform().position(), Vector3(5, 0, 5)), 0.2f);
  RunFor(10);
  EXPECT_LT(Flat(agent.transform().position(), Vector3(10, 0, 0)), 0.06f);
}

// The agent turns from the heading its transform has now: its own last turn,
// or one given by hand in between.
TEST_F(NavMeshAgentTest, TheAgentTurnsTowardItsVelocityFromWhereverItFaces) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshAgent& agent = Spawn(Vector3(-15, 0, 0));
  agent.angularSpeed = 120;  // 2 degrees a frame
  ASSERT_TRUE(agent.SetDestination(Vector3(15, 0, 0)));
  auto yaw = [&] {
    Vector3 f = agent.transform().forward();
    return engine::Atan2Deg(f.x, f.z);
  };
  RunFor(0.5);
  ASSERT_NEAR(engine::Atan2Deg(agent.velocity().x, agent.velocity().z), 90, 2) << "walking along +x";
  EXPECT_NEAR(yaw(), 60, 2) << "from +z, a frame's turn at a time";
  RunFor(1);
  EXPECT_NEAR(yaw(), 90, 2);
  agent.transform().SetRotation(engine::Euler(0, 0, 0));
  RunFor(10.0 / 60);
  EXPECT_NEAR(yaw(), 20, 2) << "turning from the heading given by hand";
}

// Not for a hair's breadth: a heading within a quarter of a degree of the
// velocity is kept as it is (bit for bit); one a little further off turns.
TEST_F(NavMeshAgentTest, TheAgentTurnsOnlyForMoreThanAHairsBreadth) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshAgent& agent = Spawn(Vector3(-15, 0, 0));
  ASSERT_TRUE(agent.SetDestination(Vector3(15, 0, 0)));
  RunFor(1);  // straight along +x at full speed
  struct Row {
    float off;  // degrees from the velocity's heading
    bool turns;
  };
  for (const Row row : {Row{0.1f, false}, Row{-0.15f, false}, Row{0.4f, true}, Row{-1.0f, true}, Row{180, true}}) {
    const Vector3 v = agent.velocity();
    agent.transform().SetRotation(engine::Euler(0, engine::Atan2Deg(v.x, v.z) + row.off, 0));
    const engine::Quaternion given = agent.transform().rotation();
    Frame();
    EXPECT_EQ(agent.transform().rotation() != given, row.turns) << row.off << " degrees off";
  }
}

// A hand change that leaves the world position as it was (the parent moved
// and the local position made up for it) is still written over: the crowd's
// position goes through the parent as it stands now.
TEST_F(NavMeshAgentTest, AStandingAgentUnderAMovedParentIsWrittenThroughIt) {
  NavMeshBuildInput in;
  in.ground.push_back({Vector3(100, -0.5f, 0), Vector3(20, 1, 20), 0});
  ASSERT_TRUE(NavMesh::Build(in));
  auto& squad = Make("Squad");
  squad.transform().SetPosition(Vector3(97.3f, 0, 0));
  NavMeshAgent& agent = Spawn(Vector3(100.2f, 0, 0.7f));
  engine::Transform& t = agent.transform();
  t.SetParent(&squad.transform());
  RunFor(0.5);
  ASSERT_TRUE(agent.isOnNavMesh());
  const Vector3 world = t.position(), local = t.localPosition();
  ASSERT_EQ(world, agent.nextPosition());
  // Near 100 a float has a coarser step than near 3: other local points name
  // the same world point.
  Vector3 other = local;
  for (int i = 0; i < 16 && (other == local || t.position() != world); ++i) {
    other.x = std::nextafter(other.x, 10.0f);
    t.SetLocalPosition(other);
  }
  ASSERT_EQ(t.position(), world);
  ASSERT_NE(t.localPosition(), local);
  Frame();
  EXPECT_EQ(t.localPosition(), local);
}

// Without updatePosition the crowd's agent walks on its own while the
// transform, turning, goes where the game puts it; when the agent writes
// its position again it is placed where the transform stands.
TEST_F(NavMeshAgentTest, AnAgentThatWritesItsPositionAgainIsPlacedWhereItsTransformWasPut) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshAgent& agent = Spawn(Vector3(-10, 0, -10));
  agent.updatePosition = false;
  agent.angularSpeed = 30;
  ASSERT_TRUE(agent.SetDestination(Vector3(10, 0, -10)));
  const Vector3 start = agent.transform().position();
  RunFor(0.5);
  EXPECT_EQ(agent.transform().position(), start) << "not written";
  EXPECT_GT(Flat(agent.nextPosition(), start), 0.5f) << "though the agent walks";
  agent.transform().SetPosition(Vector3(0, 0, 10));
  RunFor(0.5);
  EXPECT_LT(engine::Dot(agent.transform().forward(), Vector3(1, 0, 0)), 0.99f) << "still turning toward +x";
  agent.updatePosition = true;
  Frame();
  EXPECT_LT(Flat(agent.transform().position(), Vector3(0, 0, 10)), 0.2f);
  EXPECT_LT(Flat(agent.nextPosition(), Vector3(0, 0, 10)), 0.2f);
  EXPECT_LT(Flat(agent.destination(), Vector3(10, 0, -10)), 0.01f) << "and keeps its destination";
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheCrowdAndStaysPut) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  NavMeshAgent& agent = Spawn(Vector3(0, 0, -8));
  ASSERT_TRUE(agent.SetDestination(Vector3(0, 0, 8)));
  RunFor(0.5);
  agent.SetEnabled(false);
  Vector3 held = agent.transform().position();
  RunFor(2);
  EXPECT_EQ(agent.transform().position(), held);
  EXPECT_FALSE(agent.isOnNavMesh());
  // A disabled agent refuses a destination and logs an error, so the order is to enable first and
  // then set it.
  EXPECT_FALSE(agent.SetDestination(Vector3(0, 0, 8)));
  EXPECT_TRUE(log.Contains("SetDestination needs an enabled agent", engine::LogLevel::Error));

  agent.SetEnabled(true);
  // Enabling places the agent at once, without a frame in between.
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath()) << "switching off dropped the path";
  // A count of 2 would mean that the place held before the switch-off had not been given up.
  EXPECT_EQ(engine::NavigationWorld::Current()->placedAgentCount(), 1u);
}

TEST_F(NavMeshAgentTest, AgentWaitsOffTheMeshUntilOneIsBuiltUnderIt) {
  NavMeshAgent& agent = Spawn(Vector3(3, 0, 3));
  EXPECT_FALSE(agent.isOnNavMesh());
  // The build itself places the agents already waiting: no frame runs before the check.
  ASSERT_TRUE(NavMesh::Build(Field()));
  EXPECT_TRUE(agent.isOnNavMesh());

  // 80 m beyond the field's edge at x = 20. The object's name is what the warning is searched for.
  NavMeshAgent& far = Spawn(Vector3(100, 0, 0), "Straggler");
  Frame();
  EXPECT_FALSE(far.isOnNavMesh());
  EXPECT_TRUE(log.Contains("'Straggler' is not close enough to the navigation mesh", engine::LogLevel::Warning));
  // Being refused once is not final: after a move to within reach, the next frame places the
  // agent.
  far.transform().SetPosition(Vector3(-3, 0, 3));
  Frame();
  EXPECT_TRUE(far.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, RebuildReplacesTheAgentsWhoThenAvoidTheNewObstacle) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshAgent& agent = Spawn(Vector3(0, 0, -8));
  ASSERT_TRUE(agent.SetDestination(Vector3(0, 0, 8)));
  Frame();
  // The wall goes up across the straight path the agent is already following, so keeping the old
  // path would lead into it.
  ASSERT_TRUE(NavMesh::Build(Field(true)));
  ASSERT_TRUE(agent.isOnNavMesh());
  // Either state will do: the destination outlives the rebuild, but its new path may not be ready
  // yet.
  EXPECT_TRUE(agent.hasPath() || agent.pathPending());
  RunFor(
      20, [&] { ASSERT_FALSE(InsideWall(agent.transform().position(), 0.3f)); },
      [&] { return Flat(agent.transform().position(), Vector3(0, 0, 8)) < 0.06f; });
  EXPECT_LT(Flat(agent.transform().position(), Vector3(0, 0, 8)), 0.06f);
}

TEST_F(NavMeshAgentTest, AgentsWalkingAtEachOtherKeepApart) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  // Both start on the line z = 10 and head for each other's starting point, so without avoidance
  // they would meet head-on at x = 0.
  NavMeshAgent& a = Spawn(Vector3(-8, 0, 10));
  NavMeshAgent& b = Spawn(Vector3(8, 0, 10));
  ASSERT_TRUE(a.SetDestination(Vector3(8, 0, 10)));
  ASSERT_TRUE(b.SetDestination(Vector3(-8, 0, 10)));
  float closest = 1e9f;
  // The closest moment comes midway, so the distance is taken after every frame. The large
  // starting value gives way to the first one.
  RunFor(12, [&] { closest = std::min(closest, Flat(a.transform().position(), b.transform().position())); });
  // The two radii add up to 1.0, so the limit tolerates an overlap of at most 0.2 while they pass.
  EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5";
  EXPECT_LT(Flat(a.transform().position(), Vector3(8, 0, 10)), 0.6f);
  EXPECT_LT(Flat(b.transform().position(), Vector3(-8, 0, 10)), 0.6f);
}

TEST_F(NavMeshAgentTest, AgentChasesAMovingDestination) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  NavMeshAgent& agent = Spawn(Vector3(-15, 0, -15));
  agent.stoppingDistance = 1;
  Vector3 target(-15, 0, 10);
  RunFor(14, [&] {
    // 2 m/s from x = -15 to 5 is 20 m. The run lasts 14 s, which leaves 4 s to catch up after the
    // target halts.
    target.x = std::min(target.x + 2.0f / 60, 5.0f);  // stops after 10 s
    // The destination is renewed every frame, so the agent has to make headway although its path
    // keeps being replaced.
    agent.SetDestination(target);
  });
  EXPECT_LT(Flat(agent.transform().position(), target), 1.05f);
  EXPECT_LT(Flat(agent.destination(), target), 0.01f);
}

// A new destination may only move the crowd's target within its polygon (a
// drift along the last leg, or a fresh route whose first leg ends near the
// old one): the distance left counts to the new end as soon as it is asked,
// also after a frame that did not step the crowd.
TEST_F(NavMeshAgentTest, TheDistanceLeftFollowsTheNewDestinationAtOnce) {
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  struct Case {
    Vector3 first, then;
    bool frozenFrame;
  };
  const Case cases[] = {
      {{-7, 0, 5}, {-6.1f, 0, 5}, false},
      {{-7, 0, 5}, {-6.1f, 0, 5}, true},
      {{10, 0, 5}, {5, 0, 15}, false},
      {{10, 0, 5}, {5, 0, 15}, true},
  };
  for (const Case& c : cases) {
    NavMeshAgent& agent = Spawn(Vector3(-10, 0, 5));
    ASSERT_TRUE(agent.SetDestination(c.first));
    RunFor(0.25);
    ASSERT_FALSE(agent.pathPending());
    ASSERT_TRUE(agent.SetDestination(c.then));
    if (c.frozenFrame) {
      eng->SetTimeScale(0);
      Frame();
    }
    EXPECT_NEAR(agent.remainingDistance(), Flat(agent.nextPosition(), c.then), 0.02f)
        << engine::ToString(c.then) << (c.frozenFrame ? " after a frozen frame" : "");
    eng->SetTimeScale(1);
    agent.gameObject().SetActive(false);
  }
}

TEST_F(NavMeshAgentTest, UnreachableDestinationLeadsToTheClosestReachablePoint) {
  NavMeshBuildInput in = Field(false);
  // The island covers x 35..45 and the field ends at 20, so a gap of 15 m parts them.
  in.ground.push_back({Vector3(40, -0.5f, 0), Vector3(10, 1, 10), 0});  // an island beyond a gap
  ASSERT_TRUE(NavMesh::Build(in));
  std::vector<Vector3> corners;
  EXPECT_FALSE(NavMesh::FindPath(Vector3(0, 0, 0), Vector3(40, 0, 0), corners));
  // A target on the mesh but out of reach returns false and still fills in the path to the closest
  // point, while one off the mesh leaves the corners empty.
  ASSERT_FALSE(corners.empty());
  EXPECT_NEAR(corners.back().x, 19.5f, 0.3f) << "the field's edge, a radius in";

  NavMeshAgent& agent = Spawn(Vector3(0, 0, 0));
  // Unlike FindPath, this reports success for a destination that can only be approached.
  ASSERT_TRUE(agent.SetDestination(Vector3(40, 0, 0)));
  RunFor(15);
  EXPECT_NEAR(agent.transform().position().x, 19.5f, 0.3f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(engine::Magnitude(agent.velocity()), 0.01f);
}

TEST_F(NavMeshAgentTest, SceneLoadDropsTheMeshAndANewEngineStartsWithout) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  eng->SetBuildList({{"Empty", [](engine::Scene&) {}}});
  ASSERT_TRUE(eng->LoadScene(0));
  EXPECT_FALSE(NavMesh::IsBuilt());

  ASSERT_TRUE(NavMesh::Build(Field()));
  // The old engine is destroyed before the new one is made. Assigning directly would construct the
  // second while the first was still alive.
  eng.reset();
  eng = std::make_unique<engine::Engine>();
  EXPECT_FALSE(NavMesh::IsBuilt());
}

}  // namespace

namespace {

using NavCacheTest = NavMeshAgentTest;

// A level reload builds the same layout again: Recast runs once per layout
// and the agents stand and walk on the reused mesh as on a fresh one.
TEST_F(NavCacheTest, TheSameLayoutIsBuiltOnceAndItsMeshStillGuidesAgents) {
  engine::NavigationWorld& world = *engine::NavigationWorld::Current();
  ASSERT_TRUE(NavMesh::Build(Field(true)));
  ASSERT_TRUE(NavMesh::Build(Field(false)));
  NavMeshBuildInput moved = Field(true);
  // Half a metre on one obstacle is the whole difference, and it must be enough to rule out reuse.
  moved.obstacles[0].center.x += 0.5f;
  ASSERT_TRUE(NavMesh::Build(moved));
  EXPECT_EQ(world.meshesBuilt(), 3u) << "any change of the layout is a new mesh";
  // This matches the first build and not the latest one, so a cache of just the last mesh would
  // count a fourth.
  ASSERT_TRUE(NavMesh::Build(Field(true)));
  EXPECT_EQ(world.meshesBuilt(), 3u) << "a layout built before is reused";
  NavMeshAgent& agent = Spawn(Vector3(0, 0, -8));
  ASSERT_TRUE(agent.SetDestination(Vector3(0, 0, 8)));
  RunFor(
      20, [&] { ASSERT_FALSE(InsideWall(agent.transform().position(), 0.3f)); },
      [&] { return Flat(agent.transform().position(), Vector3(0, 0, 8)) < 0.06f; });
  EXPECT_LT(Flat(agent.transform().position(), Vector3(0, 0, 8)), 0.06f);
}

// The crowd is made with the room reserved for it; more agents than that make
// it grow, and every one stands on the mesh and walks.
TEST_F(NavCacheTest, TheCrowdHasTheRoomReservedAndGrowsWithTheAgents) {
  NavMeshBuildInput in;
  in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(120, 1, 120), 0});
  engine::NavigationWorld& world = *engine::NavigationWorld::Current();
  NavMesh::ReserveAgents(100);
  ASSERT_TRUE(NavMesh::Build(in));
  EXPECT_EQ(world.crowdCapacity(), 128) << "the reservation, rounded up to a power of two";
  const int count = 600;
  std::vector<NavMeshAgent*> agents;
  auto spawn = [&](int upTo) {
    while (static_cast<int>(agents.size()) < upTo) {
      const int i = static_cast<int>(agents.size());
      agents.push_back(&Spawn(Vector3(-50.0f + 1.5f * (i % 60), 0, -40.0f + 1.5f * (i / 60))));
    }
    Frame();
  };
  spawn(100);
  EXPECT_EQ(world.crowdCapacity(), 128) << "no growth while the reservation holds them";
  spawn(count);
  EXPECT_EQ(world.crowdCapacity(), 1024);
  EXPECT_EQ(world.placedAgentCount(), static_cast<std::size_t>(count));
  NavMesh::ReserveAgents(0);
  ASSERT_TRUE(NavMesh::Build(in));
  EXPECT_EQ(world.crowdCapacity(), 1024) << "a new crowd still has room for the agents it holds";
  NavMesh::Clear();
  for (auto* a : agents) a->gameObject().SetActive(false);
  ASSERT_TRUE(NavMesh::Build(in));
  EXPECT_EQ(world.crowdCapacity(), engine::NavigationWorld::MIN_AGENTS) << "and no more without a reservation";
  for (auto* a : agents) a->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(world.placedAgentCount(), static_cast<std::size_t>(count));
  NavMeshAgent& last = *agents.back();
  const Vector3 start = last.transform().position();
  ASSERT_TRUE(last.SetDestination(start + Vector3(0, 0, 20)));
  RunFor(1);
  EXPECT_GT(Flat(last.transform().position(), start), 1.0f) << "the last one walks too";
}

}  // namespace
