// The trigger test's cheap answers (spheres, boxes and capsules, and the walk
// between two cores) against the general GJK test they stand in for: both must
// agree everywhere, corners and rounded edges included.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsEntries.h"

namespace {

using engine::physics_detail::Guess;
using engine::physics_detail::ShapesOverlap;
using engine::physics_detail::TOUCH_TOLERANCE;

bool GeneralTest(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(a, ta, b, tb, Guess(ta, tb), r)) return true;
  return r.distance < a->getMargin() + b->getMargin() + TOUCH_TOLERANCE;
}

using MakeShape = std::function<std::unique_ptr<btConvexShape>()>;

MakeShape SphereOf(float r) {
  return [r] { return std::make_unique<btSphereShape>(r); };
}
MakeShape BoxOf(btVector3 half) {
  return [half] { return std::make_unique<btBoxShape>(half); };
}
template <class Capsule>
MakeShape CapsuleOf(float r, float cylinder) {
  return [r, cylinder] { return std::make_unique<Capsule>(r, cylinder); };
}

TEST(ShapeOverlap, CheapAnswersAgreeWithTheGeneralTestAllRoundEachPair) {
  struct Case {
    const char* name;
    MakeShape a, b;
  };
  const std::vector<Case> cases = {
      {"sphere, sphere", SphereOf(0.5f), SphereOf(0.3f)},
      {"sphere, box", SphereOf(0.5f), BoxOf({0.5f, 0.3f, 1.0f})},
      {"box, sphere", BoxOf({0.5f, 0.3f, 1.0f}), SphereOf(0.2f)},
      // A small box has a thinner margin, so its corners are rounded less.
      {"sphere, small box", SphereOf(0.25f), BoxOf({0.05f, 0.1f, 0.05f})},
      {"sphere, capsule along x", SphereOf(0.5f), CapsuleOf<btCapsuleShapeX>(0.3f, 1.6f)},
      {"capsule along y, sphere", CapsuleOf<btCapsuleShape>(0.3f, 1.6f), SphereOf(0.4f)},
      {"box, capsule along y", BoxOf({0.5f, 0.3f, 1.0f}), CapsuleOf<btCapsuleShape>(0.3f, 1.6f)},
      {"capsule along z, box", CapsuleOf<btCapsuleShapeZ>(0.2f, 1.2f), BoxOf({0.8f, 0.4f, 0.4f})},
      {"capsule along z, capsule along y", CapsuleOf<btCapsuleShapeZ>(0.2f, 1.2f),
       CapsuleOf<btCapsuleShape>(0.3f, 1.6f)},
      {"sphere, capsule without a cylinder", SphereOf(0.5f), CapsuleOf<btCapsuleShape>(0.3f, 0)},
      {"box, box", BoxOf({0.5f, 0.3f, 1.0f}), BoxOf({0.4f, 0.6f, 0.2f})},
      {"small box, box", BoxOf({0.05f, 0.1f, 0.05f}), BoxOf({0.8f, 0.4f, 0.4f})},
      {"box, thin box", BoxOf({0.5f, 0.3f, 1.0f}), BoxOf({1.5f, 0.02f, 1.5f})},
  };
  // Out from the first shape along its faces, edges and corners, each a little
  // off so the sweep crosses rounded edges and corners at many heights.
  std::vector<btVector3> directions;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z)
        if (x || y || z) directions.push_back(btVector3(x + 0.05f * y, y + 0.07f * z, z + 0.03f * x).normalized());
  const btQuaternion turns[] = {btQuaternion::getIdentity(), btQuaternion(btVector3(1, 2, 0.5f).normalized(), 0.7f)};
  const btTransform ta(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 0.4f), btVector3(1, -2, 3));

  for (const Case& c : cases) {
    auto a = c.a();
    auto b = c.b();
    int touching = 0, apart = 0;
    for (const btQuaternion& turn : turns)
      for (const btVector3& d : directions)
        for (int step = 0; step <= 150; ++step) {
          btTransform tb(turn, ta.getOrigin() + ta.getBasis() * d * (0.017f * static_cast<float>(step)));
          bool expected = GeneralTest(a.get(), ta, b.get(), tb);
          ASSERT_EQ(ShapesOverlap(a.get(), ta, b.get(), tb), expected)
              << c.name << ", direction " << d.x() << " " << d.y() << " " << d.z() << ", step " << step;
          ++(expected ? touching : apart);
        }
    // The sweep reaches both sides of every pair.
    EXPECT_GT(touching, 0) << c.name;
    EXPECT_GT(apart, 0) << c.name;
  }
}

}  // namespace
