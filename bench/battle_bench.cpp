// Cost of one battle frame: half the fighters stand and shoot at each other,
// half march between two points, on both sides; about one fighter in seven is
// a vehicle.  Targeting is a stand-in that answers at once, so the numbers are
// those of the fighters, the crowd, the physics and the animators.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Templates.h"
#include "game/battle/BaseUnit.h"
#include "game/battle/CharacterMovement.h"
#include "game/battle/ITargetHolder.h"
#include "game/battle/IUnitGroup.h"
#include "game/battle/UnitTemplates.h"
#include "game/core/GameStateManager.h"
#include "game/core/PauseManager.h"
#include "game/data/Content.h"
#include "game/data/UnitContent.h"
#include "game/battle/BattleTemplates.h"
#include "game/battle/PlayerTargetHolder.h"
#include "game/data/BattleContent.h"
#include "game/data/VehicleContent.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/PlayerTierManager.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/VehicleTemplates.h"

#include <chrono>

namespace {

using engine::Vector3;

// Answers with the foe it was given: in range for the shooters, never for the marchers.
class FixedHolder : public engine::Component, public game::ITargetHolder {
 public:
  engine::Ref<engine::Transform> foe;
  bool inRange = false;
  bool EnemyInRange() override { return inRange; }
  Vector3 GetNearestEnemy() override { return foe ? foe->position() : Vector3(0, 0, 0); }
};

class BenchSquad : public engine::Component, public game::IUnitGroup {
 public:
  int CurrentLevel() const override { return 2; }
};

engine::NavMeshBuildInput Battlefield() {
  engine::NavMeshBuildInput in;
  in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(70, 1, 130), 0});
  return in;
}

struct Battle {
  std::unique_ptr<engine::Engine> eng;
  std::vector<game::BaseUnit*> units;
  std::vector<engine::Transform*> marchGoals;
  long frames = 0;

  engine::GameObject* vehicle = nullptr;

  explicit Battle(int count, bool withVehicle = false) {
    engine::Debug::SetConsole(false);
    eng = std::make_unique<engine::Engine>();
    static const game::UnitContent content =
        game::UnitContent::Load(game::Content::DefaultFolder(), game::Content::Get().sounds);
    game::UnitTemplateHooks hooks;
    hooks.targetHolder = [](engine::GameObject& holder, const game::UnitTemplateInfo&) {
      holder.AddComponent<FixedHolder>();
    };
    game::RegisterUnitTemplates(content, hooks);
    engine::NavMesh::Build(Battlefield());
    engine::Random::InitState(7);
    eng->CreateGameObject("GameStateManager").AddComponent<game::GameStateManager>();
    eng->CreateGameObject("PauseManager").AddComponent<game::PauseManager>();
    auto& squad = eng->CreateGameObject("Squad");
    squad.AddComponent<BenchSquad>();

    const char* support[] = {"Unit_Rifleman", "Unit_MachineGunner", "Unit_Rifleman", "Unit_RPGman",
                             "Unit_Rifleman", "Unit_Sniper", "Unit_Tank"};
    const char* enemy[] = {"Enemy_Rifleman", "Enemy_MachineGunner", "Enemy_Rifleman", "Enemy_RPGman",
                           "Enemy_Rifleman", "Enemy_Sniper", "Enemy_Humvee"};
    for (int side = 0; side < 2; ++side) {
      float dir = side == 0 ? -1.0f : 1.0f;
      auto& goal = eng->CreateGameObject("MarchGoal");
      goal.transform().SetPosition({0, 0, dir * 52});
      marchGoals.push_back(&goal.transform());
      for (int i = 0; i < count / 2; ++i) {
        bool shooter = i % 2 == 0;
        int k = i / 2;
        Vector3 at = shooter ? Vector3(-28.0f + 2.5f * (k % 23), 0, dir * (6.0f + 3.0f * (k / 23)))
                             : Vector3(-28.0f + 2.5f * (k % 23), 0, dir * (30.0f + 3.0f * (k / 23)));
        const char* name = side == 0 ? support[i % 7] : enemy[i % 7];
        engine::GameObject* made = engine::Instantiate(name, side == 0 ? &squad.transform() : nullptr, at,
                                                       engine::Euler(0, side == 0 ? 0.0f : 180.0f, 0));
        units.push_back(made->GetComponent<game::BaseUnit>());
      }
    }
    if (withVehicle) AddVehicle();
    eng->Step();  // start steps
    const std::size_t half = units.size() / 2;
    for (std::size_t i = 0; i < units.size(); ++i) {
      game::BaseUnit& u = *units[i];
      auto* holder = u.gameObject().GetComponentInChildren<FixedHolder>();
      bool shooter = (i % half) % 2 == 0;
      holder->inRange = shooter;
      holder->foe = &units[(i + half) % units.size()]->transform();
      if (!shooter) u.GetCharacterMovement()->SetTarget(marchGoals[i < half ? 0 : 1]);
      u.GetCharacterMovement()->DisableAgent(false);
      u.ChangeState(game::UnitState::Walk);
    }
    if (withVehicle) ArmVehicle(half);
    for (int i = 0; i < 120; ++i) Frame();
  }

  // The player's vehicle in front of its shooters with its last body, every
  // enemy listed as its target; its shells fly and hit for 0, so the battle
  // stays as it is.
  void AddVehicle() {
    const game::GameContent& content = game::Content::Get();
    game::RegisterBattleTemplates(*content.battle);
    game::RegisterVehicleTemplates(content);
    game::CreateProjectilePools();
    vehicle = engine::Instantiate(content.units.playerSquad, nullptr, Vector3(0, 0, -3), engine::QuaternionIdentity());
  }
  void ArmVehicle(std::size_t half) {
    auto* model = vehicle->GetComponentInChildren<game::PlayerModel>();
    model->damagePoints = 0;
    auto* holder = vehicle->GetComponentInChildren<game::PlayerTargetHolder>();
    holder->radius = 200;
    for (std::size_t i = half; i < units.size(); ++i) holder->SubsrideTarget(*units[i]);
    auto* tiers = vehicle->GetComponentInChildren<game::PlayerTierManager>();
    tiers->OnTierUpgraded(game::VehicleContent::BODY_COUNT);
    for (auto* w : tiers->CurrentTier()->GetComponentsInChildren<game::PlayerWeapon>()) w->shootCount = 2;
    game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
  }
  ~Battle() {
    eng.reset();
    engine::Templates::Clear();
  }

  // The marchers turn round every two seconds, so they never stop walking.
  void Frame() {
    if (++frames % 120 == 0)
      for (auto* goal : marchGoals) {
        Vector3 p = goal->position();
        goal->SetPosition({p.x, 0, p.z > 0 ? (p.z > 40 ? 30.0f : 52.0f) : (p.z < -40 ? -30.0f : -52.0f)});
      }
    eng->Step(1.0 / 60);
  }
};

void BM_BattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  for (auto _ : state) battle.Frame();
  state.counters["fighters"] = static_cast<double>(battle.units.size());
}
BENCHMARK(BM_BattleFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// The 400-fighter frame with the player's vehicle, its turrets and shells.
// game_share is the part of the frame that is neither the physics step nor
// the crowd (both timed on their own over as many frames).
void BM_BattleFrameWithVehicle(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), true);
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0;
  long frames = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    battle.Frame();
    frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    ++frames;
  }
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  engine::NavigationWorld& crowd = *engine::NavigationWorld::Current();
  // A 60 Hz frame holds 0.02 s fixed steps 1/60 / 0.02 times on average.
  const double stepsPerFrame = (1.0 / 60) / 0.02;
  const long samples = std::max(60L, std::min(frames, 600L));
  auto t0 = Clock::now();
  for (long i = 0; i < samples; ++i) physics.OnFixedStep();
  double physicsPerFrame = std::chrono::duration<double>(Clock::now() - t0).count() / samples * stepsPerFrame;
  t0 = Clock::now();
  for (long i = 0; i < samples; ++i) crowd.Step(1.0f / 60);
  double crowdPerFrame = std::chrono::duration<double>(Clock::now() - t0).count() / samples;
  const double frame = frameSeconds / static_cast<double>(std::max(frames, 1L));
  state.counters["frame_us"] = frame * 1e6;
  state.counters["physics_us"] = physicsPerFrame * 1e6;
  state.counters["crowd_us"] = crowdPerFrame * 1e6;
  state.counters["game_share"] = frame > 0 ? std::max(0.0, 1 - (physicsPerFrame + crowdPerFrame) / frame) : 0;
  int shells = 0;
  for (auto* w : battle.vehicle->GetComponentsInChildren<game::PlayerWeapon>()) shells += w->ShellsFired();
  state.counters["vehicle_shells"] = shells;
}
BENCHMARK(BM_BattleFrameWithVehicle)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_CrowdUpdateOnly(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  engine::NavigationWorld& world = *engine::NavigationWorld::Current();
  for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_CrowdUpdateOnly)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepOnly(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
  for (auto _ : state) world.OnFixedStep();
}
BENCHMARK(BM_PhysicsStepOnly)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_AnimatorsOnly(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  engine::AnimatorSystem& animators = *engine::AnimatorSystem::Current();
  for (auto _ : state) animators.OnAnimate();
}
BENCHMARK(BM_AnimatorsOnly)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// The fighters' own per-frame code: the state machine, the movement calls and
// the animation wrapper (the agents' destination requests included).
void BM_FighterUpdatesOnly(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (auto* u : battle.units) static_cast<engine::Component*>(u)->Update();
}
BENCHMARK(BM_FighterUpdatesOnly)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
