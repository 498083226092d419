/*
 * Checks how a character controller moves: solid walls stop it or let it slide, the ground catches
 * it, and triggers, dynamic bodies and its own child colliders let it through. The tests start
 * from the small scene of Walker() and call Move directly without running frames, so position and
 * flags are checked right after each call.
 */
#include "PhysicsFixture.h"

namespace {

using engine::CharacterController;
using engine::CollisionFlags;
using engine::Vector3;

class CharacterControllerTest : public physics_test::PhysicsFixture {
 protected:
  // Ground with its top at y = 0, a wall whose near face is at x = 3.
  CharacterController& Walker() {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Box("wall", {3.5f, 1, 0}, {1, 4, 4});
    // Half the height is 1, so the capsule starts 0.01 above the ground: sideways moves do not
    // scrape along it, and the walker is not grounded yet.
    auto& cc = At("walker", {0, 1.01f, 0}).AddComponent<CharacterController>();  // radius 0.5, height 2
    return cc;
  }
};

TEST_F(CharacterControllerTest, MovesFreelyAndIsStoppedByAWall) {
  auto& cc = Walker();
  EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_NEAR(cc.transform().position().x, 1, 1e-5f);
  CollisionFlags last = CollisionFlags::None;
  // Ten pushes would carry it from x = 1 to 6, but the wall leaves room for only 1.5.
  for (int i = 0; i < 10; ++i) last = cc.Move({0.5f, 0, 0});
  EXPECT_TRUE(engine::HasFlag(last, CollisionFlags::Sides));
  EXPECT_NEAR(cc.transform().position().x, 2.5f, 1e-3f);  // the wall's face less the radius

  // Sliding: the blocked part of a diagonal move is dropped, the rest kept.
  cc.Move({1, 0, 1});
  EXPECT_NEAR(cc.transform().position().x, 2.5f, 1e-3f);
  EXPECT_NEAR(cc.transform().position().z, 1, 1e-3f);

  // Falling onto the ground.
  EXPECT_FALSE(cc.isGrounded());
  cc.Move({0, -0.5f, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.transform().position().y, 1, 1e-3f);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({2.5f, 5, 1}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &cc) << "queries see the controller where it moved";
}

TEST_F(CharacterControllerTest, TriggersDynamicBodiesAndItsOwnObjectDoNotBlockIt) {
  auto& cc = Walker();
  auto& zone = Box("zone", {1.5f, 1, 0}, {1, 4, 4});
  zone.isTrigger = true;
  // The ball lies beside the second move's path, near enough to touch the capsule.
  Ball("ball", {1.5f, 1, 3}).useGravity = false;
  auto& sword = cc.gameObject().CreateChild("sword");
  // The sword is carried ahead of the capsule, so it would block each step if the controller
  // collided with its own children.
  sword.transform().SetLocalPosition({0.8f, 0, 0});
  sword.AddComponent<engine::BoxCollider>();
  cc.Move({2, 0, 0});
  EXPECT_NEAR(cc.transform().position().x, 2, 1e-4f);
  cc.Move({0, 0, 3});
  EXPECT_NEAR(cc.transform().position().z, 3, 1e-4f);

  cc.SetEnabled(false);
  // A free move returns None as well, so only the warning and the unchanged position tell that
  // this one was refused.
  EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_TRUE(log.Contains("inactive controller", engine::LogLevel::Warning));
  EXPECT_NEAR(cc.transform().position().x, 2, 1e-4f);
}

}  // namespace
