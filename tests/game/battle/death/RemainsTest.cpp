// What the dead leave behind (a figure's ragdoll, a vehicle's flying parts):
// it lands on the ground and stops at the walls, but no shot, explosion,
// trigger volume or living fighter ever meets it, it sleeps once it lies
// still and it leaves the physics world when it is removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"
#include "game/battle/death/RagdollController.h"
#include "game/battle/death/VehiclePartManager.h"
#include "game/battle/fighters/Artillery.h"
#include "game/battle/level/BattleLayers.h"
#include "game/scenes/BattleTemplates.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

using engine::Vector3;

constexpr int WALL_LAYER = 10;

class Heard : public engine::Component, public engine::TriggerListener {
 public:
  std::vector<std::string> names;
  void OnTriggerEnter(engine::Collider& other) override { names.push_back(other.name()); }
};

class RemainsTest : public battle_test::BattleTest {
 protected:
  RemainsTest() {
    Block("Ground", {0, -0.5f, 0}, {100, 1, 100}, game::GROUND_LAYER);
    game::SetUpRemainsLayer(WALL_LAYER);
  }
  engine::BoxCollider& Block(const char* name, Vector3 at, Vector3 size, int layer) {
    auto& g = Make(name);
    g.layer = layer;
    g.transform().SetPosition(at);
    auto& box = g.AddComponent<engine::BoxCollider>();
    box.size = size;
    return box;
  }
  static game::RagdollController& Ragdoll(engine::GameObject& figure) {
    return *figure.GetComponentInChildren<game::RagdollController>(true);
  }
  static std::vector<engine::Collider*> Met(std::vector<engine::Collider*> found, engine::GameObject& owner) {
    std::erase_if(found, [&](engine::Collider* c) {
      for (engine::Transform* t = &c->transform(); t; t = t->parent())
        if (t == &owner.transform()) return false;
      return true;
    });
    return found;
  }
  static engine::PhysicsWorld& World() { return engine::PhysicsWorld::Current(); }
};

TEST_F(RemainsTest, AFallenFigureMeetsOnlyTheGroundAndTheWalls) {
  // A pushed figure flies about 8 m back to the top of its arc and lands
  // about 20 m behind where it fell; on the way stand a living fighter's
  // collider, a trigger volume over the whole field and a wall.
  auto& figure = Spawn("Enemy_Rifleman", {2, 0, 2});
  Block("Fighter", {2, 5.9f, -8}, {3, 3, 1}, 0);
  auto& volume = Block("Volume", {0, 5, 0}, {100, 10, 100}, game::BATTLE_TRIGGER_LAYER);
  volume.isTrigger = true;
  auto& heard = volume.gameObject().AddComponent<Heard>();
  Block("Wall", {2, 5, -15}, {10, 10, 1}, WALL_LAYER);
  Frame();
  ASSERT_EQ(Ragdoll(figure).Rigidbodies().size(), 1u) << "one body per figure";
  engine::Rigidbody& body = *Ragdoll(figure).Rigidbodies().front();
  ASSERT_EQ(body.GetComponentsInChildren<engine::CapsuleCollider>().size(), 3u) << "hips, chest and head";
  for (auto* bone : body.GetComponentsInChildren<engine::CapsuleCollider>())
    EXPECT_EQ(bone->gameObject().layer, game::REMAINS_LAYER);

  figure.GetComponent<game::BaseUnit>()->Die();
  Advance(1.0);
  const Vector3 top = body.transform().position();
  EXPECT_LT(top.z, -7) << "it got past the fighter";
  EXPECT_GT(top.y, 4);
  EXPECT_TRUE(Met(engine::Physics::OverlapSphere(top, 2, game::SPLASH_LAYERS), figure).empty()) << "no shot meets it";
  EXPECT_EQ(Met(engine::Physics::OverlapSphere(top, 2), figure).size(), 3u) << "though it is there";
  std::vector<engine::RaycastHit> path;
  std::vector<engine::Collider*> touching(8);
  const int n = engine::Physics::SweepSphere(top + Vector3(0, 3, 0), top - Vector3(0, 3, 0), 0.5f, path, touching,
                                             game::SPLASH_LAYERS, engine::QueryTriggerInteraction::Ignore);
  std::vector<engine::Collider*> swept(touching.begin(), touching.begin() + n);
  for (const auto& hit : path) swept.push_back(hit.collider);
  EXPECT_TRUE(Met(swept, figure).empty()) << "a shot's way passes through it";

  Advance(1.9);
  const Vector3 fell = body.transform().position();
  EXPECT_GT(fell.z, -14.5f) << "the wall stopped it";
  EXPECT_LT(fell.y, 1.0f) << "it lies on the ground";
  EXPECT_GT(fell.y, 0.0f);
  EXPECT_TRUE(heard.names.empty()) << "no trigger heard of it";
}

TEST_F(RemainsTest, AFallenCrewSleepsAndLeavesThePhysicsWorldWithItsPiece) {
  auto& piece = Spawn("Enemy_Artillery", {0, 0, 0});
  Frame();
  const std::size_t bodies = World().bodyCount(), colliders = World().colliderCount();
  auto& crew = piece.transform().Find("Crew")->gameObject();
  engine::Rigidbody& body = *Ragdoll(crew).Rigidbodies().front();
  piece.GetComponent<game::Artillery>()->Die();
  Advance(0.3);
  EXPECT_FALSE(body.IsSleeping()) << "still falling";
  Advance(1.2);
  EXPECT_TRUE(body.IsSleeping()) << "it lay still";
  EXPECT_GT(World().bodyCount(), bodies);
  Advance(1.6);
  EXPECT_FALSE(piece.activeInHierarchy());
  EXPECT_EQ(World().bodyCount(), bodies) << "the crew and the wreck parts left the solver";
  EXPECT_LE(World().colliderCount(), colliders);
}

TEST_F(RemainsTest, FlyingWreckPartsAreRemainsToo) {
  auto& vehicle = Spawn("Enemy_Humvee", {5, 0, 5});
  Frame();
  auto& parts = vehicle.GetComponentInChildren<game::VehiclePartManager>()->Parts();
  ASSERT_FALSE(parts.empty());
  vehicle.GetComponent<game::BaseUnit>()->Die();
  Advance(0.5);
  for (auto& p : parts) {
    EXPECT_EQ(p->gameObject().layer, game::REMAINS_LAYER);
    EXPECT_TRUE(Met(engine::Physics::OverlapSphere(p->transform().position(), 1, game::SPLASH_LAYERS), p->gameObject())
                    .empty());
  }
}

}  // namespace
