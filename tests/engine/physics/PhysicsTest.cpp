#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "support/Near.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

class PhysicsQueries : public physics_test::PhysicsFixture {};

using testing_support::ExpectNear;

TEST_F(PhysicsQueries, RaycastHitsEachShapeAtItsSurface) {
  struct Row {
    const char* what;
    Vector3 origin, direction;
    Vector3 point, normal;
  };
  auto& box = Box("box", {0, 0, 5});
  auto& sphere = Sphere("sphere", {10, 0, 0}, 1);
  auto& capsule = At("capsule", {0, 10, 0}).AddComponent<engine::CapsuleCollider>();
  capsule.direction = 0;  // along x, 3 long, radius 0.5
  capsule.height = 3;
  // The expected points follow from the sizes. The box face is at 5 - 0.5 = 4.5 and the capsule's
  // end at 3 / 2 = 1.5 from its centre. At z = 0.6 the unit sphere is sqrt(1 - 0.36) = 0.8 high,
  // and (0, 0.8, 0.6) is its normal there too.
  const Row rows[] = {
      {"box face", {0, 0, 0}, {0, 0, 1}, {0, 0, 4.5f}, {0, 0, -1}},
      {"box from above, unnormalised", {0.2f, 4, 5}, {0, -3, 0}, {0.2f, 0.5f, 5}, {0, 1, 0}},
      {"sphere", {0, 0, 0}, {1, 0, 0}, {9, 0, 0}, {-1, 0, 0}},
      {"sphere off-centre", {10, 5, 0.6f}, {0, -1, 0}, {10, 0.8f, 0.6f}, {0, 0.8f, 0.6f}},
      {"capsule side", {0.5f, 20, 0}, {0, -1, 0}, {0.5f, 10.5f, 0}, {0, 1, 0}},
      {"capsule cap", {-5, 10, 0}, {1, 0, 0}, {-1.5f, 10, 0}, {-1, 0, 0}},
  };
  // Runs parallel to the rows: entry i is the collider that row i must hit.
  Collider* expected[] = {&box, &box, &sphere, &sphere, &capsule, &capsule};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].what);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(rows[i].origin, rows[i].direction, hit));
    EXPECT_EQ(hit.collider, expected[i]);
    ExpectNear(hit.point, rows[i].point);
    ExpectNear(hit.normal, rows[i].normal);
    // The distance is in world units even if the direction is not of length 1: the ray (0, -3, 0)
    // from y = 4 to 0.5 must report 3.5.
    EXPECT_NEAR(hit.distance, engine::Distance(rows[i].origin, rows[i].point), 1e-4f);
  }
}

TEST_F(PhysicsQueries, RaycastTakesTheNearestWithinMaskDistanceAndTriggerRules) {
  auto& nearBox = Box("near", {0, 0, 3}, {1, 1, 1}, 8);
  auto& farBox = Box("far", {0, 0, 6}, {1, 1, 1}, 9);
  // The trigger stands in front of both solid boxes and shares layer 9 with the far one, so the
  // rows can tell the trigger rule from the mask.
  auto& trigger = Box("zone", {0, 0, 1}, {1, 1, 1}, 9);
  trigger.isTrigger = true;
  struct Row {
    const char* what;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    Collider* expected;
  };
  // The near box's face is at 3 - 0.5 = 2.5. A limit of 2.49 misses it and 2.5 hits, so the
  // maximum distance itself is included.
  const Row rows[] = {
      {"triggers are hit by default", engine::FLOAT_INFINITY, Physics::ALL_LAYERS, QueryTriggerInteraction::UseGlobal,
       &trigger},
      {"nearest solid", engine::FLOAT_INFINITY, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, &nearBox},
      {"masked out near one", engine::FLOAT_INFINITY, LayerMask::GetMask({9}), QueryTriggerInteraction::Ignore,
       &farBox},
      {"only layer 8", engine::FLOAT_INFINITY, LayerMask::Bit(8), QueryTriggerInteraction::Collide, &nearBox},
      {"short of the near face", 2.49f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, nullptr},
      {"just reaching it", 2.5f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, &nearBox},
      {"no layers", engine::FLOAT_INFINITY, LayerMask::NO_LAYERS, QueryTriggerInteraction::Collide, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RaycastHit hit;
    bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, row.maxDistance, row.mask, row.triggers);
    EXPECT_EQ(any, row.expected != nullptr);
    // The overload without a hit must come to the same answer.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, row.maxDistance, row.mask, row.triggers), any);
    if (any) {
      EXPECT_EQ(hit.collider, row.expected);
    }
  }
  // The default interaction follows this switch, so the ray that met the trigger in the first row
  // now passes through to the near box.
  Physics::SetQueriesHitTriggers(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &nearBox);

  // An explicit Collide overrides the switch just turned off. The hits are expected nearest first,
  // though the trigger was created last.
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, engine::FLOAT_INFINITY, Physics::ALL_LAYERS,
                                 QueryTriggerInteraction::Collide);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, &trigger);
  EXPECT_EQ(all[1].collider, &nearBox);
  EXPECT_EQ(all[2].collider, &farBox);
  // A zero direction is answered with a miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  // The ray ends at z = 4, before the far box begins at 5.5, so only the box around its start
  // could have been hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 3}, {0, 0, 1}, hit, 1.0f)) << "a ray starting inside misses that collider";
}

// Rays on layers that hold only a few colliders of their own (no body parts)
// are answered from those colliders; with many there, from the broadphase.
// Both must agree to the bit, ties and unsynced changes included.
TEST_F(PhysicsQueries, RaysAnswerAlikeOnLayersOfAFewOrOfManyColliders) {
  constexpr int LAYER = 5;
  Box("first", {0, 0, 3}, {1, 1, 1}, LAYER);
  Box("twin", {0, 0, 3}, {1, 1, 1}, LAYER);  // the same distance: the first made wins
  auto& zone = Box("zone", {0, 0, 1.5f}, {2, 2, 1}, LAYER);
  zone.isTrigger = true;
  Sphere("ball", {4, 0, 4}, 1, LAYER);
  auto& joiner = Box("joiner", {0, 0, 2}, {0.4f, 1, 0.4f}, LAYER + 1);
  auto& mover = Box("mover", {-4, 0, 4}, {1, 1, 1}, LAYER);
  auto& walker = At("walker", {2, 0, 0}, LAYER).AddComponent<engine::CharacterController>();
  Steps(1);
  walker.Move({0, 0, 1});
  joiner.gameObject().layer = LAYER;          // joins before the next sync
  mover.transform().SetPosition({-4, 0, 9});  // answers where it was until then
  struct Ray {
    Vector3 origin, direction;
    float maxDistance;
    QueryTriggerInteraction triggers;
  };
  const Ray rays[] = {
      {{0, 0, 0}, {0, 0, 1}, engine::FLOAT_INFINITY, QueryTriggerInteraction::Ignore},
      {{0, 0, 0}, {0, 0, 1}, 3.0f, QueryTriggerInteraction::Collide},
      {{0.3f, 0, -5}, {0, 0, 1}, 10.0f, QueryTriggerInteraction::Ignore},
      {{-4, 0, 0}, {0, 0, 1}, engine::FLOAT_INFINITY, QueryTriggerInteraction::Ignore},
      {{-3, 0, 3.2f}, {1, 0, 0}, 10.0f, QueryTriggerInteraction::Collide},
      {{4, 5, 4.5f}, {0, -2, 0}, 4.5f, QueryTriggerInteraction::Ignore},
      {{0, 0, -2}, {0, 0, 1}, 1.0f, QueryTriggerInteraction::Collide},
      {{2, 0, -3}, {0, 0, 1}, 10.0f, QueryTriggerInteraction::Ignore},
  };
  auto answers = [&] {
    std::vector<RaycastHit> out;
    for (const Ray& r : rays) {
      RaycastHit first;
      if (!Physics::Raycast(r.origin, r.direction, first, r.maxDistance, LayerMask::Bit(LAYER), r.triggers))
        first = RaycastHit{};
      out.push_back(first);
      for (const RaycastHit& h :
           Physics::RaycastAll(r.origin, r.direction, r.maxDistance, LayerMask::Bit(LAYER), r.triggers))
        out.push_back(h);
      out.push_back(RaycastHit{});  // between rays
    }
    return out;
  };
  const std::vector<RaycastHit> few = answers();
  std::vector<std::string> names;
  for (const RaycastHit& h : few) names.push_back(h.collider ? h.collider->name() : "-");
  EXPECT_EQ(names, (std::vector<std::string>{"joiner", "joiner", "first", "twin", "-",          // ray 1
                                             "zone", "zone", "joiner", "first", "twin", "-",  // ray 2
                                             "first", "first", "twin", "-",                   // ray 3
                                             "mover", "mover", "-",                           // ray 4
                                             "first", "first", "twin", "ball", "-",           // ray 5
                                             "ball", "ball", "-",                             // ray 6
                                             "-", "-",                                        // ray 7
                                             "walker", "walker", "-"}));                      // ray 8

  for (int i = 0; i < 20; ++i) Box("far", {1000.0f + 3.0f * static_cast<float>(i), 0, 0}, {1, 1, 1}, LAYER);
  const std::vector<RaycastHit> many = answers();
  ASSERT_EQ(many.size(), few.size());
  for (std::size_t i = 0; i < few.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(many[i].collider, few[i].collider);
    EXPECT_EQ(many[i].distance, few[i].distance);
    EXPECT_EQ(many[i].point, few[i].point);
    EXPECT_EQ(many[i].normal, few[i].normal);
  }

  // A body alone on its layer is met where the step left it.
  auto& ball = Ball("falling", {0, 20, 3}, 0.5f);
  ball.gameObject().layer = LAYER + 2;
  Steps(10);
  const Vector3 at = ball.transform().position();
  ASSERT_LT(at.y, 19.9f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 3, 0), {0, -1, 0}, hit, 10.0f, LayerMask::Bit(LAYER + 2)));
  EXPECT_EQ(hit.collider, ball.GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsQueries, RotatedScaledOffsetBoxIsHitWhereItsWorldShapeIs) {
  // A yaw of 90 turns local +x to world -z; the parent doubles local x.
  auto& parent = At("parent", {0, 0, 0});
  parent.transform().SetLocalScale({2, 1, 1});
  auto& child = parent.CreateChild("crate");
  auto& box = child.AddComponent<BoxCollider>();
  // Locally the box now covers x 0..1. The parent's scale makes that 0..2, and the yaw turns it to
  // world z 0..-2.
  box.center = {0.5f, 0, 0};
  parent.transform().SetRotation(engine::Euler(0, 90, 0));
  // Without this the queries would still see the child where it was before the parent turned.
  Physics::SyncTransforms();
  // World box: x in [-0.5, 0.5], z in [-2, 0].
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit));
  EXPECT_NEAR(hit.distance, 10, 1e-4f);
  ExpectNear(hit.normal, {0, 0, 1});
  // The rays at z = -1.9 and -2.1 straddle the end at -2, which fixes the doubled length. Swapped
  // scale and rotation would fail here.
  ASSERT_TRUE(Physics::Raycast({10, 0, -1.9f}, {-1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  ExpectNear(hit.normal, {1, 0, 0});
  EXPECT_FALSE(Physics::Raycast({10, 0, -2.1f}, {-1, 0, 0}));
  ExpectNear(box.bounds().center, {0, 0, -1});
  ExpectNear(box.bounds().size(), {1, 1, 2});

  // Moves reach the queries at the next fixed step.
  parent.transform().SetPosition({0, 5, 0});
  EXPECT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}));
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, -1}));
}

TEST_F(PhysicsQueries, OverlapSphereFindsTouchingShapesOnlyInCreationOrder) {
  auto& a = Box("a", {1.4f, 0, 0});  // face at 0.9
  // Its centre is sqrt(1.2² + 1.2²) = 1.70 from the origin, more than the two radii together
  // (1.5).
  Sphere("corner", {1.2f, 1.2f, 0}, 0.5f);  // its box overlaps the query's, the sphere does not
  auto& c = Sphere("c", {0, -1.4f, 0}, 0.5f);
  Box("far", {5, 0, 0});
  auto& e = Box("e", {0, 0, 0}, {0.1f, 0.1f, 0.1f}, 3);
  auto& cap = At("cap", {0, 0, 1.9f}).AddComponent<engine::CapsuleCollider>();
  cap.direction = 2;  // along z: the near cap reaches z = 0.9

  auto found = Physics::OverlapSphere({0, 0, 0}, 1);
  EXPECT_EQ(found, (std::vector<Collider*>{&a, &c, &e, &cap}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, ~LayerMask::Bit(3)), (std::vector<Collider*>{&a, &c, &cap}));
  // a, c and cap all begin at 0.9, out of reach of 0.85, and the mask removes e, which lies at the
  // centre.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.85f, ~LayerMask::Bit(3)).empty());

  Collider* buffer[2] = {nullptr, nullptr};
  // Four shapes touch, but the result is the number written, and what fits is the first two in
  // creation order.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buffer), 2);
  EXPECT_EQ(buffer[0], &a);
  EXPECT_EQ(buffer[1], &c);
  Collider* wide[8] = {};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, wide), 4);
  EXPECT_EQ(wide[3], &cap);
  EXPECT_EQ(wide[4], nullptr);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, std::span<Collider*>()), 0);
  // The box's top is at y = 0.5. The first sphere reaches down to 0.4 and touches it, the second
  // only to 0.6.
  EXPECT_TRUE(Physics::CheckSphere({5, 0.9f, 0}, 0.5f));
  EXPECT_FALSE(Physics::CheckSphere({5, 1.1f, 0}, 0.5f));

  a.SetEnabled(false);  // a disabled collider leaves the world
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).front(), &c);
  a.SetEnabled(true);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).front(), &a) << "order is by creation, not by enabling";
}

// A moving ball's sweep answers what the ray along its way and the overlap at
// its end answer one by one, in the same order, whatever lies where: shapes
// along the way, at the end only, behind the start, triggers, other layers,
// a full buffer, a way too short to have a direction.
TEST_F(PhysicsQueries, SweepSphereAnswersWhatTheRayAndTheOverlapAnswer) {
  Box("wall", {0, 0, 4}, {4, 4, 0.5f});
  Sphere("post", {0.3f, 0, 2}, 0.4f);
  Sphere("end", {0, 0.6f, 6}, 0.5f);
  Box("behind", {0, 0, -2});
  Box("ghost", {0, 0, 3}).isTrigger = true;
  Box("other layer", {0, 0, 1}, {1, 1, 1}, 3);
  auto& cap = At("cap", {0.5f, 0, 6}).AddComponent<engine::CapsuleCollider>();
  cap.direction = 0;
  At("hull", {-0.4f, 0, 6.2f}).AddComponent<engine::MeshCollider>().SetConvexPoints(
      {{-0.3f, -0.3f, -0.3f}, {0.3f, -0.3f, -0.3f}, {0, 0.3f, 0}, {0, -0.3f, 0.3f}});
  Frame();  // settled in the broadphase
  Sphere("fresh", {0, 0, 5}, 0.3f);  // added since the step: answers at once

  struct Case {
    const char* what;
    Vector3 from, to;
    float radius;
    int mask;
    QueryTriggerInteraction triggers;
    std::size_t room;
  };
  const int notThree = ~LayerMask::Bit(3);
  const Case cases[] = {
      {"through everything to the end", {0, 0, -0.5f}, {0, 0, 6}, 0.5f, Physics::ALL_LAYERS,
       QueryTriggerInteraction::Collide, 8},
      {"without triggers or layer 3", {0, 0, -0.5f}, {0, 0, 6}, 0.5f, notThree, QueryTriggerInteraction::Ignore, 8},
      {"a buffer of one", {0, 0, -0.5f}, {0, 0, 6}, 0.6f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, 1},
      {"no buffer", {0, 0, -0.5f}, {0, 0, 6}, 0.6f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, 0},
      {"standing still", {0, 0, 6}, {0, 0, 6}, 0.7f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, 8},
      {"a hair of a way", {0, 0, 6}, {0, 0, 6.0000001f}, 0.7f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, 8},
      {"sideways past the post", {-3, 0, 2}, {3, 0, 2}, 0.1f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, 8},
      {"backwards out of the wall", {0, 0, 4}, {0, 0, -2}, 0.2f, Physics::ALL_LAYERS, QueryTriggerInteraction::UseGlobal, 8},
      {"no ball", {0, 0, -0.5f}, {0, 0, 6}, -1, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, 8},
      {"far out of the world", {0, 0, 0}, {0, 0, 1e30f}, 0.5f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, 8},
  };
  for (const Case& c : cases) {
    std::vector<Collider*> expectedWay, way;
    const Vector3 path = c.to - c.from;
    const float length = engine::Magnitude(path);
    // Too short a way has no direction to divide out, and a length that is not finite cannot be
    // used either. In both cases the sweep is expected to report nothing along the way.
    if (length > engine::VECTOR_EPSILON && std::isfinite(length))
      for (const RaycastHit& h : Physics::RaycastAll(c.from, path / length, length, c.mask, c.triggers))
        expectedWay.push_back(h.collider);
    // Filled with null to the full size, so the comparison also covers the slots behind the count.
    std::vector<Collider*> expectedEnd(c.room, nullptr), end(c.room, nullptr);
    const int expectedCount = Physics::OverlapSphereNonAlloc(c.to, c.radius, expectedEnd, c.mask, c.triggers);

    std::vector<RaycastHit> hits{RaycastHit{}};  // left over from before: cleared
    // The radius counts only for the overlap at the end. Along the way the sweep must match a thin
    // ray, so a shape that the ball would merely graze is not expected.
    const int count = Physics::SweepSphere(c.from, c.to, c.radius, hits, end, c.mask, c.triggers);
    for (const RaycastHit& h : hits) way.push_back(h.collider);
    EXPECT_EQ(way, expectedWay) << c.what;
    EXPECT_EQ(count, expectedCount) << c.what;
    EXPECT_EQ(end, expectedEnd) << c.what;
  }
  // The main case finds something on both sides, so the comparison means something.
  std::vector<RaycastHit> hits;
  Collider* end[8] = {};
  EXPECT_GE(Physics::SweepSphere({0, 0, -0.5f}, {0, 0, 6}, 0.5f, hits, end), 3);
  EXPECT_GE(hits.size(), 4u);
}

TEST_F(PhysicsQueries, ConvexMeshColliderIsItsHull) {
  // A pyramid: square base at y = 0, apex at y = 2; an inner point is dropped.
  auto& mesh = At("pyramid", {0, 0, 0}).AddComponent<engine::MeshCollider>();
  mesh.SetConvexPoints({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}, {0, 0.5f, 0}});
  Physics::SyncTransforms();
  RaycastHit hit;
  // At y = 0.5 the front face is at z = 1 - 0.25 = 0.75, so the ray from z = 5 travels 4.25. The
  // slope of that face gives the normal (0, 1, 2) / sqrt(5).
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 5}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider, &mesh);
  EXPECT_NEAR(hit.distance, 4.25f, 1e-4f);  // the front face has z = 1 - y / 2
  ExpectNear(hit.normal, Vector3(0, 1, 2) / std::sqrt(5.0f));
  ASSERT_TRUE(Physics::Raycast({0, -3, 0.5f}, {0, 1, 0}, hit));
  ExpectNear(hit.point, {0, 0, 0.5f});
  EXPECT_FALSE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}));

  // The apex is at y = 2, so the centre is 0.3 away: a radius of 0.25 falls short and 0.35
  // touches.
  EXPECT_FALSE(Physics::CheckSphere({0, 2.3f, 0}, 0.25f));
  EXPECT_TRUE(Physics::CheckSphere({0, 2.3f, 0}, 0.35f));
  ExpectNear(mesh.ClosestPoint({0, 3, 0}), {0, 2, 0}, 2e-3f);
  // A point inside the hull is its own closest point.
  ExpectNear(mesh.ClosestPoint({0, 1, 0}), {0, 1, 0});

  // Scale reaches the hull too.
  mesh.transform().SetLocalScale({2, 1, 2});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 5}, {0, 0, -1}, hit));
  // Doubling z moves the face at this height from 0.75 to 1.5, and 5 - 1.5 = 3.5.
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);

  // Without points there is no shape: adding the component warns, and queries find nothing there.
  auto& empty = At("empty", {10, 0, 0}).AddComponent<engine::MeshCollider>();
  EXPECT_TRUE(log.Contains("has no points", engine::LogLevel::Warning));
  EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 1));
  empty.convex = false;
  // The points are local, so the object at x = 10 puts the hull at world x 19..21, and the query
  // below looks near 20. Turning convex off brings a warning, but the hull still answers.
  empty.SetConvexPoints({{9, 0, 0}, {11, 0, 0}, {10, 1, 0}, {10, 0, 1}});
  Physics::SyncTransforms();
  EXPECT_TRUE(log.Contains("only convex meshes", engine::LogLevel::Warning));
  EXPECT_TRUE(Physics::CheckSphere({20, 0.2f, 0.2f}, 0.1f));
}

// A still collider is told unchanged by its own shape fields: a change to any
// of them reaches the world at the next sync, as if the collider were new.
TEST_F(PhysicsQueries, EachShapeFieldOfAStillColliderReachesTheWorld) {
  using engine::Collider;
  struct Case {
    const char* what;
    std::function<Collider&(engine::GameObject&)> make;
    std::function<void(Collider&)> edit;
  };
  auto box = [](engine::GameObject& g) -> Collider& { return g.AddComponent<engine::BoxCollider>(); };
  auto sphere = [](engine::GameObject& g) -> Collider& { return g.AddComponent<engine::SphereCollider>(); };
  auto capsule = [](engine::GameObject& g) -> Collider& { return g.AddComponent<engine::CapsuleCollider>(); };
  auto walker = [](engine::GameObject& g) -> Collider& { return g.AddComponent<engine::CharacterController>(); };
  auto mesh = [](engine::GameObject& g) -> Collider& {
    auto& m = g.AddComponent<engine::MeshCollider>();
    m.SetConvexPoints({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}});
    return m;
  };
  const Case cases[] = {
      {"box size", box, [](Collider& c) { static_cast<engine::BoxCollider&>(c).size = {2, 1, 3}; }},
      {"box centre", box, [](Collider& c) { static_cast<engine::BoxCollider&>(c).center = {0, 1, 0}; }},
      {"sphere radius", sphere, [](Collider& c) { static_cast<engine::SphereCollider&>(c).radius = 2; }},
      {"sphere centre", sphere, [](Collider& c) { static_cast<engine::SphereCollider&>(c).center = {1, 0, 0}; }},
      {"capsule radius", capsule, [](Collider& c) { static_cast<engine::CapsuleCollider&>(c).radius = 0.8f; }},
      {"capsule height", capsule, [](Collider& c) { static_cast<engine::CapsuleCollider&>(c).height = 5; }},
      {"capsule axis", capsule, [](Collider& c) { static_cast<engine::CapsuleCollider&>(c).direction = 0; }},
      {"capsule centre", capsule, [](Collider& c) { static_cast<engine::CapsuleCollider&>(c).center = {0, 0, 1}; }},
      {"controller radius", walker, [](Collider& c) { static_cast<engine::CharacterController&>(c).radius = 0.2f; }},
      {"controller height", walker, [](Collider& c) { static_cast<engine::CharacterController&>(c).height = 4; }},
      {"controller centre", walker,
       [](Collider& c) { static_cast<engine::CharacterController&>(c).center = {0, 1, 0}; }},
      {"mesh points", mesh,
       [](Collider& c) {
         static_cast<engine::MeshCollider&>(c).SetConvexPoints({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}});
       }},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 20;
    Collider& still = c.make(At("still", {x, 0, 0}));
    Physics::SyncTransforms();
    const engine::Bounds before = still.bounds();
    c.edit(still);
    // The same fields on a collider entering the world.
    auto& twinObject = At("twin", {x, 0, 0});
    twinObject.SetActive(false);
    Collider& twin = c.make(twinObject);
    c.edit(twin);
    twinObject.SetActive(true);
    Physics::SyncTransforms();
    EXPECT_FALSE(still.bounds().center == before.center && still.bounds().extents == before.extents);
    ExpectNear(still.bounds().center, twin.bounds().center);
    ExpectNear(still.bounds().extents, twin.bounds().extents);
  }
  // The convex flag reaches it too (a concave mesh is warned of once built).
  auto& hull = static_cast<engine::MeshCollider&>(mesh(At("hull", {x + 20, 0, 0})));
  Physics::SyncTransforms();
  hull.convex = false;
  Physics::SyncTransforms();
  EXPECT_TRUE(log.Contains("only convex meshes", engine::LogLevel::Warning));
}

// Hulls are built once per set of scaled points and shared: each collider must
// still get the hull of its own points at its own scale, whichever came first.
TEST_F(PhysicsQueries, MeshCollidersOfTheSamePointsGetTheHullOfTheirOwnScale) {
  const std::vector<Vector3> pyramid = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}};
  auto& wide = At("wide", {0, 0, 0}).AddComponent<engine::MeshCollider>();
  wide.SetConvexPoints(pyramid);
  wide.transform().SetLocalScale({2, 1, 2});
  auto& plain = At("plain", {10, 0, 0}).AddComponent<engine::MeshCollider>();
  plain.SetConvexPoints(pyramid);
  auto& tall = At("tall", {20, 0, 0}).AddComponent<engine::MeshCollider>();
  tall.SetConvexPoints({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 4, 0}});
  Physics::SyncTransforms();
  // Along -z at height 0.5 towards each front face.
  auto distanceTo = [](float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 0.5f, 5}, {0, 0, -1}, hit) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(distanceTo(0), 3.5f, 1e-4f);    // z = 2 - y
  EXPECT_NEAR(distanceTo(10), 4.25f, 1e-4f);  // z = 1 - y / 2
  EXPECT_NEAR(distanceTo(20), 4.125f, 1e-4f);  // z = 1 - y / 4
  // Back and forth between scales, and new points on a collider of a known scale.
  wide.transform().SetLocalScale({1, 1, 1});
  plain.transform().SetLocalScale({2, 1, 2});
  tall.SetConvexPoints(pyramid);
  Physics::SyncTransforms();
  EXPECT_NEAR(distanceTo(0), 4.25f, 1e-4f);
  EXPECT_NEAR(distanceTo(10), 3.5f, 1e-4f);
  EXPECT_NEAR(distanceTo(20), 4.25f, 1e-4f);
}

}  // namespace

// Queries ask the broadphase first; what moved since it last looked must be
// found where it is now, never where it was.
TEST_F(PhysicsQueries, QueriesFindWhatMovedWhereItIsNow) {
  auto& wall = Box("wall", {0, 0, 5});
  // The step settles the wall in the broadphase, so the move that follows leaves an old entry
  // there which could give a wrong answer.
  Steps(1);
  wall.transform().SetPosition({20, 0, 5});
  Physics::SyncTransforms();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &wall);
  EXPECT_EQ(Physics::OverlapSphere({20, 0, 5}, 0.1f), std::vector<Collider*>{&wall});
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 0.1f).empty());

  // A plank turned where it stands, its centre off its object: a yaw of 90
  // takes local +x to world -z, so it now runs from z -9.5 to -13.5.
  auto& plank = Box("plank", {0, 0, -10}, {4, 1, 0.2f});
  // The offset centre puts the plank at x -0.5..3.5, so the ray at x = 2 hits it before the turn
  // and misses afterwards. Its object does not move: only the rotation tells that the bounds have
  // changed.
  plank.center = {1.5f, 0, 0};
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({2, 0, -20}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &plank);
  plank.transform().SetRotation(engine::Euler(0, 90, 0));
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({2, 0, -20}, {0, 0, 1}, hit));
  ASSERT_TRUE(Physics::Raycast({0, 0, -20}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &plank);
  // From z = -20 to the plank's new end at -13.5 is 6.5.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);

  // A falling ball is found at the pose the last step left it in.
  auto& ball = Ball("ball", {0, 50, 0});
  Steps(40);
  const Vector3 at = ball.transform().position();
  ASSERT_LT(at.y, 49.0f);  // it fell
  // No SyncTransforms is called: the step itself must have left the ball's pose to the queries.
  // The ray starts 3 above the centre and the radius is 0.5, hence the distance of 2.5.
  ASSERT_TRUE(Physics::Raycast({at.x, at.y + 3, at.z}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider, ball.GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_EQ(Physics::OverlapSphere(at, 0.1f).size(), 1u);

  // An endless ray reaches a collider far beyond everything else.
  auto& far = Box("far", {5000, 0, 0});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, &far);
  // The face is at 5000 - 0.5. Floats of this size are about 0.0005 apart, so the usual tolerance
  // of 1e-4 would be too fine.
  EXPECT_NEAR(hit.distance, 4999.5f, 1e-2f);
}
