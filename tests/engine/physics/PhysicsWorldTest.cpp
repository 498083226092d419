#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::Vector3;
using Lines = std::vector<std::string>;

class PhysicsWorldTest : public physics_test::PhysicsFixture {
 protected:
  // A static trigger zone at the origin and a kinematic ball to the left of it.
  void SetUpZone() {
    zone = &Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    Listen(zone->gameObject());
    auto& ball = Sphere("ball", {-3, 0, 0}, 0.25f);
    mover = &ball.gameObject();
    // Kinematic, so the ball goes just where MoveTo puts it; without a Rigidbody on either side
    // the pair would report nothing.
    mover->AddComponent<Rigidbody>().isKinematic = true;
    Listen(*mover);
  }
  void MoveTo(Vector3 p) {
    mover->transform().SetPosition(p);
    Steps(1);
  }

  engine::BoxCollider* zone = nullptr;
  GameObject* mover = nullptr;
};

TEST_F(PhysicsWorldTest, KinematicBodyThroughATriggerEntersOnceAndExitsOnce) {
  SetUpZone();
  std::vector<float> enteredAt, exitedAt;
  // The bound sits just above 3 because repeated adding of 0.1f is inexact and could otherwise
  // skip the last position.
  for (float x = -3; x <= 3.01f; x += 0.1f) {
    std::size_t before = lines.size();
    MoveTo({x, 0, 0});
    // A step that logged anything is filed by its last line: "ball enter zone" puts x in
    // enteredAt, an exit puts it in exitedAt.
    if (lines.size() > before) (lines.back().find("enter") != std::string::npos ? enteredAt : exitedAt).push_back(x);
  }
  EXPECT_EQ(lines, (Lines{"zone enter ball", "ball enter zone", "zone exit ball", "ball exit zone"}));
  ASSERT_EQ(enteredAt.size(), 1u);
  ASSERT_EQ(exitedAt.size(), 1u);
  // The sweep moves in strides of 0.1, so contact at -1.25 is first seen near -1.2; the tolerance
  // is a little over one stride.
  EXPECT_NEAR(enteredAt[0], -1.25f, 0.11f);  // first touch: ball radius plus half the zone
  EXPECT_NEAR(exitedAt[0], 1.25f, 0.11f);
  EXPECT_EQ(eng->Module<engine::PhysicsWorld>().triggerPairCount(), 0u);
}

// A pair found touching is tested again only when one side moved or changed
// shape: every such change that parts the shapes while their boxes still
// overlap must be noticed, and standing still must not end the contact.
TEST_F(PhysicsWorldTest, ATouchingPairEndsWhenEitherSideMovesOrShrinksApart) {
  struct Case {
    const char* what;
    std::function<void(engine::SphereCollider& zone, engine::SphereCollider& ball)> part;
  };
  // Centres start 0.6 * sqrt(2) = 0.849 apart, under the radii's sum of 1. Either move makes that
  // 0.75 * sqrt(2) = 1.061; shrinking lowers the sum to 0.8. The boxes still overlap, as 0.75 < 1
  // and 0.6 < 0.8.
  const Case cases[] = {
      {"the ball moved along the diagonal", [](auto&, auto& ball) { ball.transform().SetPosition({0.75f, 0.75f, 0}); }},
      {"the zone moved the other way", [](auto& zone, auto&) { zone.transform().SetPosition({-0.15f, -0.15f, 0}); }},
      {"the ball shrank", [](auto&, auto& ball) { ball.radius = 0.3f; }},
      {"the zone's centre moved", [](auto& zone, auto&) { zone.center = {-0.15f, -0.15f, 0}; }},
  };
  for (const Case& c : cases) {
    lines.clear();
    auto& zone = Sphere("zone", {0, 0, 0}, 0.5f);
    zone.isTrigger = true;
    Listen(zone.gameObject());
    // Diagonal neighbours: their shapes part while their boxes still overlap.
    auto& ball = Sphere("ball", {0.6f, 0.6f, 0}, 0.5f);
    ball.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    Steps(3);
    EXPECT_EQ(lines, (Lines{"zone enter ball"})) << c.what << ": standing still keeps the contact";
    c.part(zone, ball);
    Steps(1);
    EXPECT_EQ(lines, (Lines{"zone enter ball", "zone exit ball"})) << c.what;
    engine::Destroy(zone.gameObject());
    engine::Destroy(ball.gameObject());
    Steps(1);
  }
}

// A touching pair with room to spare is not tested again while its sides move
// less than that room, so every way a side can creep apart, a little at each
// step, must add up: turning in place (its centre still) as a box or as a
// capsule, falling under the simulation rather than being moved by hand, and
// a new shape on a side that stayed put.  Each case parts its shapes while
// their boxes still overlap, at a step known from the geometry.
TEST_F(PhysicsWorldTest, SmallChangesThatAddUpToPartingEndTheTouch) {
  struct Case {
    const char* what;
    // Builds the pair (the first collider listens) and returns the change made at each step.
    std::function<std::function<void(int step)>()> setUp;
    int firstExit, lastExit;  // the steps the exit may come at
  };
  auto turning = [this](engine::Collider& zone) {
    zone.isTrigger = true;
    Listen(zone.gameObject());
    auto& ball = Sphere("ball", {1.8f, 0, 0}, 0.25f);
    ball.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    // One degree a step; the ball's far side leaves the zone's near side at
    // asin(0.35 / 1.8), about 11.2 degrees.
    return [&zone](int step) { zone.transform().SetRotation(engine::AngleAxis(static_cast<float>(step), engine::Up())); };
  };
  const Case cases[] = {
      {"a long box turning", [&] { return turning(Box("zone", {0, 0, 0}, {4, 0.2f, 0.2f})); }, 12, 12},
      {"a long capsule turning",
       [&] {
         auto& capsule = At("zone", {0, 0, 0}).AddComponent<engine::CapsuleCollider>();
         capsule.direction = 0;
         capsule.height = 4;
         capsule.radius = 0.1f;
         return turning(capsule);
       },
       12, 12},
      {"a ball falling past a round zone",
       [&] {
         auto& zone = Sphere("zone", {0, 0, 0}, 1);
         zone.isTrigger = true;
         Listen(zone.gameObject());
         Ball("ball", {0.7f, 0, 0}, 0.25f);
         // Apart once 0.7^2 + y^2 > 1.25^2 (y below -1.036), 23 steps into the
         // fall; the boxes part only below -1.25, two steps later.
         return [](int) {};
       },
       21, 23},
      {"a trigger ball shrinking beside a still one",
       [&] {
         // The still one first, so the new shape's object comes second in the
         // broadphase's pair as before and meets the pair kept from then.
         Sphere("ball", {0, 0, 0}, 0.5f);
         auto& ball = Sphere("zone", {0.6f, 0.6f, 0}, 0.5f);
         ball.isTrigger = true;
         ball.gameObject().AddComponent<Rigidbody>().isKinematic = true;
         Listen(ball.gameObject());
         return [&ball](int step) {
           if (step == 5) ball.radius = 0.3f;
         };
       },
       5, 5},
  };
  for (const Case& c : cases) {
    lines.clear();
    auto change = c.setUp();
    Steps(1);
    ASSERT_EQ(lines, (Lines{"zone enter ball"})) << c.what;
    int exitedAt = -1;
    for (int step = 1; step <= 60 && exitedAt < 0; ++step) {
      change(step);
      Steps(1);
      if (lines.size() > 1) exitedAt = step;
    }
    EXPECT_EQ(lines, (Lines{"zone enter ball", "zone exit ball"})) << c.what;
    EXPECT_GE(exitedAt, c.firstExit) << c.what;
    EXPECT_LE(exitedAt, c.lastExit) << c.what;
    for (const auto& root : eng->activeScene().roots()) engine::Destroy(*root);
    Steps(1);
  }
}

// Several pairs touch at once and leave one at a time, with none starting in
// between: each exit is the right pair's, once, and the others go on touching.
TEST_F(PhysicsWorldTest, PairsStoppingOneAtATimeLeaveTheOthersTouching) {
  auto& zone = Box("zone", {0, 0, 0}, {4, 2, 2});
  zone.isTrigger = true;
  Listen(zone.gameObject());
  std::vector<GameObject*> balls;
  for (const char* name : {"a", "b", "c", "d"}) {
    auto& ball = Sphere(name, {-1.5f + 1.0f * static_cast<float>(balls.size()), 0, 0}, 0.25f);
    ball.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    balls.push_back(&ball.gameObject());
  }
  Steps(2);
  EXPECT_EQ(lines, (Lines{"zone enter a", "zone enter b", "zone enter c", "zone enter d"}));
  Lines expected = lines;
  for (int away : {1, 3, 0, 2}) {
    balls[static_cast<std::size_t>(away)]->transform().SetPosition({0, 5, 0});
    Steps(2);
    expected.push_back("zone exit " + balls[static_cast<std::size_t>(away)]->name());
    EXPECT_EQ(lines, expected);
  }
  EXPECT_EQ(eng->Module<engine::PhysicsWorld>().triggerPairCount(), 0u);
}

TEST_F(PhysicsWorldTest, TriggersNeedARigidbodyOnOneSideAndFollowTheLayerMatrix) {
  auto& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 8);
  zone.isTrigger = true;
  Listen(zone.gameObject());
  Box("crate", {0, 0, 0}, {1, 1, 1}, 8);  // static in a static trigger: nothing
  auto& ball = Sphere("ball", {0, 0, 0}, 0.25f, 9);
  ball.gameObject().AddComponent<Rigidbody>().isKinematic = true;
  // Set as (8, 9) and read back as (9, 8): the order of the two layers must not matter.
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Steps(2);
  EXPECT_TRUE(lines.empty());
  // The ball has not moved since the pair was ignored, so lifting the ban alone must bring the
  // enter.
  Physics::IgnoreLayerCollision(8, 9, false);
  Steps(1);
  EXPECT_EQ(lines, (Lines{"zone enter ball"}));

  // A controller counts as having a rigidbody.
  auto& walker = At("walker", {0, 5, 0}, 8).AddComponent<engine::CharacterController>();
  walker.transform().SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(lines.back(), "zone enter walker");
}

// Colliders that stand still are passed over at a step unless a field
// changed: a new trigger flag or layer on either side still counts at once.
TEST_F(PhysicsWorldTest, StillCollidersTakeUpANewTriggerFlagOrLayerAtTheNextStep) {
  auto& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 8);
  Listen(zone.gameObject());
  auto& ball = Sphere("ball", {0, 0, 0}, 0.25f, 9);
  ball.gameObject().AddComponent<Rigidbody>().isKinematic = true;
  Physics::IgnoreLayerCollision(9, 10);
  Steps(2);
  EXPECT_TRUE(lines.empty()) << "a solid zone reports nothing";
  zone.isTrigger = true;
  Steps(1);
  EXPECT_EQ(lines, (Lines{"zone enter ball"}));
  zone.gameObject().layer = 10;
  Steps(1);
  EXPECT_EQ(lines, (Lines{"zone enter ball", "zone exit ball"}));
  ball.gameObject().layer = 11;
  Steps(1);
  EXPECT_EQ(lines, (Lines{"zone enter ball", "zone exit ball", "zone enter ball"}));
  zone.isTrigger = false;
  Steps(1);
  EXPECT_EQ(lines, (Lines{"zone enter ball", "zone exit ball", "zone enter ball", "zone exit ball"}));
}

TEST_F(PhysicsWorldTest, LeavingTheWorldReportsExitsAtOnceToTheRightSides) {
  struct Row {
    const char* how;
    void (*leave)(GameObject& ball);
    Lines exits;
  };
  // The ball's own exit line depends on its object: with just the collider gone the object stays
  // active and hears it, while an object switched off or destroyed hears nothing.
  const Row rows[] = {
      {"collider disabled", [](GameObject& b) { b.GetComponent<Collider>()->SetEnabled(false); },
       {"zone exit ball", "ball exit zone"}},
      {"object switched off", [](GameObject& b) { b.SetActive(false); }, {"zone exit ball"}},
      {"object destroyed", [](GameObject& b) { engine::Destroy(b); }, {"zone exit ball"}},
      {"collider destroyed", [](GameObject& b) { engine::Destroy(*b.GetComponent<Collider>()); },
       {"zone exit ball", "ball exit zone"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    SetUpZone();
    MoveTo({0, 0, 0});
    ASSERT_EQ(lines.size(), 2u);
    lines.clear();
    // Empties itself if the row destroys the object, so the cleanup below destroys a ball only
    // where one is left.
    engine::Ref<GameObject> ball(*mover);
    row.leave(*mover);
    Frame();  // deferred destruction happens at the end of this frame
    EXPECT_EQ(lines, row.exits);
    lines.clear();
    Steps(3);
    EXPECT_TRUE(lines.empty());
    // The next SetUpZone overwrites zone and mover, so the old pair has to go first or it would
    // stay in the world and log too.
    engine::Destroy(zone->gameObject());
    if (ball) engine::Destroy(*ball);
    Frame();
    lines.clear();
  }

  // Switched back on inside the zone: enters again.
  SetUpZone();
  MoveTo({0, 0, 0});
  mover->SetActive(false);
  lines.clear();
  mover->SetActive(true);
  Steps(1);
  EXPECT_EQ(lines, (Lines{"zone enter ball", "ball enter zone"}));
}

TEST_F(PhysicsWorldTest, CallbacksMayDestroyOrDisableWhatTheyTouch) {
  SetUpZone();
  auto& second = Sphere("ball2", {-3, 0, 0}, 0.25f);
  second.gameObject().AddComponent<Rigidbody>().isKinematic = true;
  Listen(second.gameObject());
  auto* zoneLog = zone->GetComponent<physics_test::TriggerLog>();
  // Destroying ball is deferred, so it still hears its own enter, whereas disabling ball2 ends its
  // contact inside the callback.
  zoneLog->onEnter = [](Collider& other) {
    if (other.name() == "ball")
      engine::Destroy(other.gameObject());
    else
      other.SetEnabled(false);
  };
  mover->transform().SetPosition({0, 0, 0});
  second.transform().SetPosition({0.1f, 0, 0});
  Steps(1);
  // ball2 was switched off by the zone's callback before it heard of its enter,
  // so it hears of no exit either; ball goes at the end of the frame.
  EXPECT_EQ(lines, (Lines{"zone enter ball", "ball enter zone", "zone enter ball2", "zone exit ball2",
                          "zone exit ball"}));
  Steps(5);
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(eng->Module<engine::PhysicsWorld>().triggerPairCount(), 0u);
}

TEST_F(PhysicsWorldTest, ListenersOnARigidbodysObjectHearOfItsChildColliders) {
  auto& zone = Box("zone", {0, 0, 0}, {2, 2, 2});
  zone.isTrigger = true;
  auto& fighter = At("fighter", {-5, 0, 0});
  fighter.AddComponent<Rigidbody>().isKinematic = true;
  Listen(fighter);
  auto& hitbox = fighter.CreateChild("hitbox");
  hitbox.AddComponent<engine::CapsuleCollider>();
  fighter.transform().SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(lines, (Lines{"fighter enter zone"}));
}

TEST_F(PhysicsWorldTest, SameInputsGiveTheSameSimulationAndEachEngineHasItsOwnWorld) {
  // Uses whatever engine eng holds when called, so the second call builds the same scene in the
  // new one.
  auto run = [this] {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
      auto& box = Box("crate", {0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)}, {1, 1, 1});
      auto& rb = box.gameObject().AddComponent<Rigidbody>();
      rb.angularDrag = 0.1f;
      bodies.push_back(&rb);
    }
    bodies[0]->AddExplosionForce(50, {0, 0, 1}, 10, 0, engine::ForceMode::Impulse);
    Advance(2.0);
    std::vector<Vector3> out;
    for (auto* rb : bodies) out.push_back(rb->transform().position());
    return out;
  };
  auto first = run();
  Physics::SetGravity({0, -1, 0});
  // The old engine is destroyed before the new one is built; assigning straight away would have
  // both alive for a while.
  eng.reset();
  eng = std::make_unique<engine::Engine>();
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  EXPECT_EQ(eng->Module<engine::PhysicsWorld>().colliderCount(), 0u);
  auto second = run();
  EXPECT_EQ(first, second);
  // The last crate, i = 11, starts at 0.3 * 2, 0.6 + 12.1 and 0.2 * 1, which is the point it must
  // have left.
  EXPECT_NE(first[11], Vector3(0.6f, 12.7f, 0.2f)) << "something moved";
}

}  // namespace
