#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/battle/fighters/Artillery.h"
#include "game/battle/fighters/Disabler.h"
#include "game/battle/fighters/IndependentMover.h"
#include "game/battle/death/ParticleHandler.h"
#include "game/battle/death/RagdollController.h"
#include "game/battle/fighters/Rotator.h"
#include "game/battle/death/StickmanMaterialSwapper.h"
#include "game/battle/death/StickmanMeshManager.h"
#include "game/battle/death/VehicleMeshManager.h"
#include "game/battle/death/VehiclePart.h"
#include "game/battle/death/VehiclePartManager.h"
#include "game/battle/fighters/VehicleUnit.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

using engine::Vector3;
using game::BaseUnit;

/// What had happened to the fighter when its dead material went on.
struct Moment {
  bool called = false;
  bool ragdollOn = false, animatorOn = false, agentOn = false, partsExploded = false, bodyColliderOn = false;
  int explosions = 0;
};

class ProbeSwapper : public game::StickmanMaterialSwapper {
 public:
  std::function<void()> onDeadMaterial;
  void SetDeadMaterial() override {
    if (onDeadMaterial) onDeadMaterial();
  }
};

class DeathVisualsTest : public battle_test::BattleTest {
 protected:
  /// A unit from its template with a probe as the first material swapper of `holder` (a child path or "").
  engine::GameObject& SpawnProbed(const char* name, const char* holder) {
    auto built = engine::Templates::Build(name);
    engine::GameObject& at = *holder ? built->transform().Find(holder)->gameObject() : *built;
    probe = &at.AddComponent<ProbeSwapper>();
    return eng->Spawn(std::move(built), nullptr, nullptr);
  }
  static bool RagdollOn(engine::GameObject& figure) {
    auto* ragdoll = figure.GetComponentInChildren<game::RagdollController>(true);
    for (auto& body : ragdoll->Rigidbodies())
      if (!body->isKinematic) return true;
    return false;
  }
  std::vector<Vector3> Poofs() const {
    std::vector<Vector3> out;
    for (auto* fx : eng->FindObjectsOfType<game::ParticleHandler>())
      if (fx->poolName == game::Disabler::POOF_POOL) out.push_back(fx->transform().position());
    return out;
  }
  static int CountNear(const std::vector<Vector3>& points, Vector3 at) {
    return static_cast<int>(
        std::count_if(points.begin(), points.end(), [&](Vector3 p) { return engine::Distance(p, at) < 1e-3f; }));
  }

  ProbeSwapper* probe = nullptr;
};

TEST_F(DeathVisualsTest, AFigureFallsAfterItsListenersInTheSetOrder) {
  auto& figure = SpawnProbed("Enemy_Rifleman", "");
  auto& unit = *figure.GetComponent<BaseUnit>();
  auto* disabler = figure.GetComponent<game::Disabler>();
  Frame();
  Moment atEvent, atMaterial;
  auto look = [&](Moment& m) {
    m.called = true;
    m.ragdollOn = RagdollOn(figure);
    m.animatorOn = figure.GetComponent<engine::Animator>()->enabled();
    m.agentOn = figure.GetComponent<engine::NavMeshAgent>()->enabled();
  };
  std::size_t disablerAtEvent = 0;
  unit.DeadEvent().Subscribe([&](game::IAlive&) {
    look(atEvent);
    disablerAtEvent = disabler->PendingCount();
  });
  probe->onDeadMaterial = [&] { look(atMaterial); };
  unit.GetComponent<engine::NavMeshAgent>()->SetEnabled(true);

  unit.Die();

  EXPECT_EQ(disablerAtEvent, 1u) << "the disabler listens first";
  EXPECT_FALSE(atEvent.ragdollOn) << "the visual steps wait for the listeners";
  EXPECT_TRUE(atEvent.animatorOn);
  ASSERT_TRUE(atMaterial.called);
  EXPECT_TRUE(atMaterial.ragdollOn);
  EXPECT_FALSE(atMaterial.animatorOn);
  EXPECT_FALSE(atMaterial.agentOn) << "the dead material comes last";
  EXPECT_FALSE(figure.GetComponent<engine::CapsuleCollider>()->enabled()) << "the living collider goes";

  auto* hips = figure.GetComponentInChildren<game::RagdollController>()->Rigidbodies().front().get();
  Advance(0.05);
  EXPECT_GT(hips->velocity().y, 0) << "pushed up and back";
  EXPECT_LT(engine::Dot(hips->velocity(), figure.transform().forward()), 0);
}

TEST_F(DeathVisualsTest, AVehicleBurnsThenBreaksThenExplodes) {
  auto& vehicle = SpawnProbed("Enemy_Humvee", "");
  auto& unit = *vehicle.GetComponent<game::VehicleUnit>();
  Frame();
  Moment m;
  probe->onDeadMaterial = [&] {
    m.called = true;
    m.animatorOn = vehicle.GetComponent<engine::Animator>()->enabled();
    m.agentOn = vehicle.GetComponent<engine::NavMeshAgent>()->enabled();
    m.partsExploded = vehicle.GetComponentInChildren<game::VehiclePartManager>()->IsExploded();
    m.bodyColliderOn = vehicle.GetComponent<engine::BoxCollider>()->enabled();
    m.explosions = TakenFromPool(game::VehicleUnit::EXPLOSION_POOL);
  };
  unit.Die();
  ASSERT_TRUE(m.called);
  EXPECT_FALSE(m.animatorOn);
  EXPECT_FALSE(m.agentOn);
  EXPECT_FALSE(m.partsExploded);
  EXPECT_TRUE(m.bodyColliderOn);
  EXPECT_EQ(m.explosions, 0);
  EXPECT_TRUE(vehicle.GetComponentInChildren<game::VehiclePartManager>(true)->IsExploded());
  EXPECT_FALSE(vehicle.GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(TakenFromPool(game::VehicleUnit::EXPLOSION_POOL), 1);
}

TEST_F(DeathVisualsTest, AnArtilleryCrewFallsAfterItsPieceWithoutAPush) {
  auto& piece = SpawnProbed("Enemy_Artillery", "Crew");
  auto& crew = piece.transform().Find("Crew")->gameObject();
  Frame();
  Moment m;
  probe->onDeadMaterial = [&] {
    m.called = true;
    m.ragdollOn = RagdollOn(crew);
    m.animatorOn = crew.GetComponent<engine::Animator>()->enabled();
    m.explosions = TakenFromPool(game::VehicleUnit::EXPLOSION_POOL);
  };
  piece.GetComponent<game::Artillery>()->Die();
  ASSERT_TRUE(m.called);
  EXPECT_EQ(m.explosions, 1) << "the piece's steps come first";
  EXPECT_TRUE(m.ragdollOn);
  EXPECT_FALSE(m.animatorOn);
  Advance(0.05);
  auto* hips = crew.GetComponentInChildren<game::RagdollController>()->Rigidbodies().front().get();
  EXPECT_LT(engine::Magnitude(hips->velocity() * Vector3(1, 0, 1)), 0.5f) << "no push";
}

TEST_F(DeathVisualsTest, DeadMaterialCoversEveryRendererOfTheKind) {
  auto& figure = Spawn("Enemy_Rifleman");
  auto& vehicle = Spawn("Enemy_Tank", {10, 0, 0});
  Frame();
  figure.GetComponent<BaseUnit>()->Die();
  vehicle.GetComponent<BaseUnit>()->Die();
  for (auto* r : figure.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    EXPECT_EQ(r->material().name(), "Dead_Figure");
  for (auto* r : vehicle.GetComponentsInChildren<engine::MeshRenderer>(true))
    EXPECT_EQ(r->material().name(), "Burnt");
}

TEST_F(DeathVisualsTest, WreckPartsFlyOnceAndEachLeavesTwoPuffs) {
  auto& vehicle = Spawn("Enemy_Humvee", {5, 0, 5});
  Frame();
  auto* manager = vehicle.GetComponentInChildren<game::VehiclePartManager>();
  std::vector<engine::Transform*> parts;
  for (auto& p : manager->Parts()) parts.push_back(&p->transform());
  ASSERT_EQ(parts.size(), 2u);

  vehicle.GetComponent<BaseUnit>()->Die();
  std::vector<Vector3> tilts;
  for (auto* p : parts) {
    EXPECT_EQ(p->parent(), nullptr) << "detached where it was";
    tilts.push_back(p->eulerAngles());
  }
  manager->ExplodeParts();
  vehicle.GetComponent<BaseUnit>()->Die();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i]->eulerAngles(), tilts[i]) << "not tilted again";
    EXPECT_EQ(parts[i]->GetComponent<game::Disabler>()->PendingCount(), 2u) << "death event and explosion";
  }

  Advance(2.9);
  EXPECT_TRUE(Poofs().empty());
  Advance(0.2);
  auto poofs = Poofs();
  EXPECT_EQ(poofs.size(), 5u);
  for (auto* p : parts) {
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_EQ(CountNear(poofs, p->position()), 2);
  }
  EXPECT_FALSE(vehicle.activeSelf());
  EXPECT_EQ(CountNear(poofs, vehicle.transform().position()), 1) << "the vehicle's own disabler";
}

TEST_F(DeathVisualsTest, AFigureIsRemovedWhereItsBodyFell) {
  auto& figure = Spawn("Enemy_Rifleman", {2, 0, 2});
  Frame();
  figure.GetComponent<BaseUnit>()->Die();
  auto* hips = &figure.GetComponentInChildren<game::RagdollController>()->Rigidbodies().front()->transform();
  Advance(3.1);
  EXPECT_FALSE(figure.activeSelf());
  auto poofs = Poofs();
  ASSERT_EQ(poofs.size(), 1u);
  EXPECT_EQ(CountNear(poofs, hips->position()), 1);
  EXPECT_GT(engine::Distance(hips->position(), {2, 0.9f, 2}), 0.1f) << "the body moved before it went";
  Advance(1.5);
  EXPECT_TRUE(Poofs().empty()) << "the puff went back to its pool when it stopped";
  EXPECT_EQ(TakenFromPool(game::Disabler::POOF_POOL), 0);
}

TEST_F(DeathVisualsTest, APartsTiltReachesMinus35ButNever35) {
  engine::Random::InitState(11);
  int low = 0, high = 0;
  for (int i = 0; i < 5000; ++i) {
    int pitch = game::VehiclePart::RandomPitch();
    low = std::min(low, pitch);
    high = std::max(high, pitch);
  }
  EXPECT_EQ(low, -35);
  EXPECT_EQ(high, 34);
}

struct LookRow {
  const char* unit;
  int level;
  int shown;  // index of the model or mesh set shown
  bool goldWeapon;
  bool error;
};

TEST_F(DeathVisualsTest, EachSquadLevelHasItsLook) {
  const LookRow rows[] = {
      {"Unit_Rifleman", 1, 0, false, false}, {"Unit_Rifleman", 3, 2, false, false},
      {"Unit_Rifleman", 4, 3, true, false},  {"Unit_Rifleman", 5, 3, true, false},
      {"Unit_Rifleman", 0, 0, false, true},  {"Unit_Tank", 1, 0, false, false},
      {"Unit_Tank", 2, 1, false, false},     {"Unit_Tank", 5, 2, false, false},
      {"Unit_Tank", -2, 0, false, true},
  };
  for (const auto& row : rows) {
    engine::ScopedLogCapture cap;
    auto& unit = SpawnInSquad(row.unit, row.level);
    Frame();
    std::vector<bool> shown;
    if (auto* figure = unit.GetComponentInChildren<game::StickmanMeshManager>()) {
      for (auto& m : figure->meshes) shown.push_back(m->enabled());
      const std::string& weapon = figure->weapon->mesh.name();
      EXPECT_EQ(weapon.ends_with("_Gold"), row.goldWeapon) << row.unit << " " << row.level << ": " << weapon;
    } else {
      for (auto& set : unit.GetComponentInChildren<game::VehicleMeshManager>()->meshes)
        shown.push_back(std::all_of(set.meshes.begin(), set.meshes.end(), [](auto& m) { return m->enabled(); }));
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(shown[i], static_cast<int>(i) == row.shown) << row.unit << " level " << row.level << " look " << i;
    EXPECT_EQ(cap.Contains("MeshManager", engine::LogLevel::Error), row.error) << row.unit << " " << row.level;
  }
}

TEST_F(DeathVisualsTest, LevelObjectsTurnByThemselves) {
  auto& spinner = Make("Spinner");
  auto& rotator = spinner.AddComponent<game::Rotator>();
  rotator.SetAxis({0, 1, 0});
  rotator.SetSpeed(90);
  auto& parent = Make("Parent");
  parent.transform().SetRotation(engine::Euler(0, 90, 0));
  auto& flag = parent.CreateChild("Flag");
  flag.AddComponent<game::IndependentMover>();
  Advance(1.0);
  EXPECT_NEAR(spinner.transform().eulerAngles().y, 90, 0.5f);
  // (x, -y, z) of the parent's quaternion, read as degrees: about -0.7 of yaw.
  engine::Quaternion q = parent.transform().rotation();
  EXPECT_NEAR(engine::Angle(flag.transform().rotation(), engine::Euler(q.x, -q.y, q.z)), 0, 1e-3);
  EXPECT_LT(engine::Angle(flag.transform().rotation(), engine::QuaternionIdentity()), 1.0f);
}

}  // namespace
