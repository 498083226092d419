#include <cmath>

#include "PhysicsFixture.h"

namespace {

using engine::CollisionDetectionMode;
using engine::ForceMode;
using engine::Physics;
using engine::Rigidbody;
using engine::Vector3;

class RigidbodyTest : public physics_test::PhysicsFixture {
 protected:
  float Y(const Rigidbody& rb) const { return rb.transform().position().y; }
};

TEST_F(RigidbodyTest, DynamicSphereFallsUnderGravityAndComesToRestOnAStaticBox) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto& ball = Ball("ball", {0, 3, 0});
  Steps(10);  // 0.2 s of free fall: y = 3 - g t^2 / 2, give or take the integrator
  // Ten steps that update velocity first would drop 9.81 * 0.0004 * 55 = 0.216 against the
  // formula's 0.196; the tolerance of 0.03 covers that gap.
  EXPECT_NEAR(Y(ball), 3 - 0.5f * 9.81f * 0.04f, 0.03f);
  EXPECT_NEAR(ball.velocity().y, -9.81f * 0.2f, 1e-3f);
  Steps(150);
  EXPECT_NEAR(Y(ball), 0.5f, 0.02f);
  EXPECT_NEAR(ball.velocity().y, 0, 0.05f);
  EXPECT_NEAR(ball.transform().position().x, 0, 1e-3f);
}

TEST_F(RigidbodyTest, GravityOffKinematicAndSwitchingAtRunTime) {
  auto& floating = Ball("floating", {0, 5, 0});
  floating.useGravity = false;
  floating.SetVelocity({1, 0, 0});
  auto& held = Ball("held", {5, 5, 0});
  held.isKinematic = true;
  Steps(50);  // 1 s
  EXPECT_NEAR(floating.transform().position().x, 1, 1e-3f);
  EXPECT_FLOAT_EQ(Y(floating), 5);
  EXPECT_FLOAT_EQ(Y(held), 5);

  held.transform().SetPosition({5, 7, 0});  // kinematic bodies follow their transform
  Steps(1);
  EXPECT_FLOAT_EQ(Y(held), 7);
  // At its old height the sphere filled y 4.5 to 5.5, right under this ray; now it starts at 6.5,
  // so a hit would mean the collider stayed behind.
  EXPECT_FALSE(Physics::Raycast({5, 5.6f, 0}, {0, -1, 0}));

  held.isKinematic = false;
  floating.useGravity = true;
  Steps(25);
  EXPECT_LT(Y(held), 6.5f);
  EXPECT_LT(Y(floating), 4.5f);

  auto& rail = Ball("rail", {-5, 5, 0});
  // Gravity stays on, so the constraint alone holds the height, while x still covers 0.5 in half a
  // second.
  rail.constraints = engine::RigidbodyConstraints::FreezePositionY;
  rail.SetVelocity({1, 0, 0});
  Steps(25);
  EXPECT_FLOAT_EQ(Y(rail), 5);
  EXPECT_NEAR(rail.transform().position().x, -4.5f, 1e-3f);

  Physics::SetGravity({0, 0, 0});
  float y = Y(held);
  // It is still falling from the steps above and would coast on even without gravity.
  held.SetVelocity({0, 0, 0});
  Steps(10);
  EXPECT_NEAR(Y(held), y, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByForceMassAndStep) {
  struct Row {
    ForceMode mode;
    float expected;  // x velocity after one step, mass 2, push 10 along x
  };
  // Impulse and Force divide by the mass, VelocityChange and Acceleration do not; Force and
  // Acceleration also scale by the step of 0.02, giving 0.1 and 0.2.
  const Row rows[] = {
      {ForceMode::Impulse, 5},
      {ForceMode::VelocityChange, 10},
      {ForceMode::Force, 10 / 2.0f * 0.02f},
      {ForceMode::Acceleration, 10 * 0.02f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(engine::EnumName(row.mode));
    auto& rb = Ball("ball", {0, 0, 0});
    rb.useGravity = false;
    rb.mass = 2;
    rb.AddForce({10, 0, 0}, row.mode);
    EXPECT_EQ(rb.velocity(), Vector3(0, 0, 0)) << "forces wait for the step";
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, row.expected, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, row.expected, 1e-4f) << "applied once";
    engine::Destroy(rb.gameObject());
    Frame();
  }
  auto& slowed = Ball("slowed", {0, 0, 0});
  slowed.useGravity = false;
  slowed.drag = 1;
  slowed.SetVelocity({10, 0, 0});
  Steps(50);
  // That is about 3.715; multiplying by 0.98 each step would give 3.642 and fail.
  EXPECT_NEAR(slowed.velocity().x, 10 / std::pow(1.02f, 50.0f), 1e-2f);  // drag 1: a step keeps 1 / (1 + dt)

  auto& still = Ball("kinematic", {0, 0, 0});
  still.isKinematic = true;
  still.AddForce({10, 0, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_EQ(still.transform().position(), Vector3(0, 0, 0));
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFalloffAndNothingBeyondItsRadius) {
  struct Row {
    Vector3 position;
    float upwards;
    Vector3 expected;  // velocity change: force 8, radius 4, impulse on mass 1
  };
  // The push is 8 * (1 - d / 4): 6 at d = 1, 2 at d = 3, 0.02 at d = 3.99, none at 5. In the last
  // row the lift of 1 tilts the direction to (2, 1, 0), but the strength still uses d = 2, giving
  // 4 rather than the 3.53 of d = sqrt(5).
  const Row rows[] = {
      {{1, 0, 0}, 0, {6, 0, 0}},
      {{0, 0, -3}, 0, {0, 0, -2}},
      {{3.99f, 0, 0}, 0, {0.02f, 0, 0}},
      {{5, 0, 0}, 0, {0, 0, 0}},
      {{2, 0, 0}, 1, Vector3(2, 1, 0) / std::sqrt(5.0f) * 4.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(engine::ToString(row.position));
    auto& rb = Ball("debris", row.position, 0.25f);
    rb.useGravity = false;
    rb.AddExplosionForce(8, {0, 0, 0}, 4, row.upwards, ForceMode::Impulse);
    Steps(1);
    Vector3 v = rb.velocity();
    EXPECT_NEAR(v.x, row.expected.x, 1e-3f);
    EXPECT_NEAR(v.y, row.expected.y, 1e-3f);
    EXPECT_NEAR(v.z, row.expected.z, 1e-3f);
    engine::Destroy(rb.gameObject());
    Frame();
  }
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyThatDiscreteLetsThrough) {
  for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::ContinuousDynamic}) {
    SCOPED_TRACE(engine::EnumName(mode));
    auto& wall = Box("wall", {5, 0, 0}, {0.1f, 4, 4});
    auto& bullet = Ball("bullet", {0, 0, 0}, 0.2f);
    bullet.useGravity = false;
    bullet.collisionDetectionMode = mode;
    // The centre goes from 0 to 6 in one step, past a wall spanning 4.95 to 5.05, so no step's end
    // position touches it.
    bullet.SetVelocity({300, 0, 0});  // 6 m a step
    Steps(3);
    if (mode == CollisionDetectionMode::Discrete)
      EXPECT_GT(bullet.transform().position().x, 5);
    else
      EXPECT_LT(bullet.transform().position().x, 5);
    engine::Destroy(bullet.gameObject());
    engine::Destroy(wall.gameObject());
    Frame();
  }
}

TEST_F(RigidbodyTest, CollidersOnChildrenMoveWithTheBodyAndLeaveItWhenItGoes) {
  auto& root = At("tank", {0, 0, 0});
  auto& rb = root.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.isKinematic = true;
  auto& turret = root.CreateChild("turret");
  turret.transform().SetLocalPosition({0, 1, 0});
  auto& box = turret.AddComponent<engine::BoxCollider>();
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  root.transform().SetPosition({0, 10, 0});  // placed after it was built
  // No step has run since the move, so the query itself has to see the turret at y = 11.
  EXPECT_TRUE(Physics::Raycast({0, 11, 10}, {0, 0, -1}));
  auto& ball = Ball("ball", {0, 13, 0});
  Steps(50);
  EXPECT_NEAR(Y(ball), 12, 0.02f) << "rests on the turret";
  engine::Destroy(ball.gameObject());
  Frame();
  rb.isKinematic = false;
  rb.SetVelocity({0, 0, 2});
  Steps(50);
  EXPECT_NEAR(turret.transform().position().z, 2, 1e-3f);
  EXPECT_NEAR(turret.transform().position().y, 11, 1e-3f);
  engine::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 11, 10}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.rigidbody(), &rb);
  // The collider sits on the turret, yet the hit reports the transform of the body's object.
  EXPECT_EQ(hit.transform(), &root.transform());
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);

  rb.SetEnabled(false);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  // The velocity of 2 would carry it 0.2 further in five steps if the body still took part.
  Steps(5);
  EXPECT_NEAR(turret.transform().position().z, 2, 1e-3f);
  rb.SetEnabled(true);
  EXPECT_EQ(box.attachedRigidbody(), &rb);
}

}  // namespace

namespace {

// A body that came to rest sleeps after a short while, and the step leaves it
// where it lies until it is pushed; one that is still moving never sleeps.
TEST_F(RigidbodyTest, ABodyAtRestSleepsSoonAndWakesWhenPushed) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto& resting = Ball("resting", {0, 0.5f, 0});
  auto& sliding = Ball("sliding", {5, 5, 0});
  sliding.useGravity = false;
  sliding.SetVelocity({0.5f, 0, 0});
  Steps(15);  // 0.3 s at rest
  EXPECT_FALSE(resting.IsSleeping()) << "not yet";
  Steps(10);  // 0.5 s
  EXPECT_TRUE(resting.IsSleeping());
  EXPECT_FALSE(sliding.IsSleeping());
  Steps(100);
  EXPECT_FALSE(sliding.IsSleeping()) << "a steady motion is no rest";

  resting.AddForce({0, 0, 5}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_FALSE(resting.IsSleeping());
  EXPECT_GT(resting.transform().position().z, 0.05f);
}

}  // namespace
