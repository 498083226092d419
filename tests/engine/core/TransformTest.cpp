#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

using TransformTest = testing_support::EngineTest;

// World values are kept between reads: every change above a transform must
// reach it, however deep, and whichever way the change was made.
TEST_F(TransformTest, WorldValuesFollowEveryChangeAboveThem) {
  auto& root = Make("Root");
  auto& mid = root.CreateChild("Mid");
  auto& leaf = mid.CreateChild("Leaf");
  mid.transform().SetLocalPosition({0, 0, 2});
  leaf.transform().SetLocalPosition({1, 0, 0});
  ExpectNear(leaf.transform().position(), {1, 0, 2}, "first read");

  root.transform().SetLocalPosition({10, 0, 0});
  ExpectNear(leaf.transform().position(), {11, 0, 2}, "the root moved");
  root.transform().SetLocalEulerAngles({0, 90, 0});
  ExpectNear(leaf.transform().position(), {12, 0, -1}, "the root turned");
  ExpectNear(leaf.transform().forward(), {1, 0, 0}, "the leaf turned with it");
  root.transform().SetLocalScale({2, 2, 2});
  ExpectNear(leaf.transform().position(), {14, 0, -2}, "the root grew");
  ExpectNear(leaf.transform().lossyScale(), {2, 2, 2}, "the leaf grew with it");

  // A read of the middle alone leaves the leaf to catch up on its own.
  mid.transform().SetPosition({0, 0, 0});
  ExpectNear(mid.transform().position(), {0, 0, 0}, "the middle placed in the world");
  ExpectNear(leaf.transform().position(), {0, 0, -2}, "the leaf went with the middle");

  auto& other = Make("Other");
  other.transform().SetPosition({0, 5, 0});
  leaf.transform().SetParent(&other.transform(), false);
  ExpectNear(leaf.transform().position(), {1, 5, 0}, "moved under another parent, keeping its local pose");
  other.transform().Translate({0, 1, 0});
  ExpectNear(leaf.transform().position(), {1, 6, 0}, "the new parent moves it");
  root.transform().SetLocalPosition({-50, 0, 0});
  ExpectNear(leaf.transform().position(), {1, 6, 0}, "the old parent no longer does");
}

}  // namespace
