// Cost of one battle frame, built with the game's real battle setup: the
// battle templates with their target holders, guns, pooled projectiles and
// triggers, the unit registry, enemy groups, the game state and damage.  Half
// the fighters are the player's (one squad), half the enemy's (groups of
// twenty), about one in seven a vehicle; the attack starts and every fighter
// walks to its nearest enemy and fights.  Fighters are kept alive (their health
// is set out of reach), so the count stays fixed while they shoot and are hit.
//
// Every size measures the same 300 frames after the same 240 frames of
// approach (the scene is seeded, so each run plays the same battle), three
// times over; the median of the three is the figure to read.  A battle's cost
// changes as it goes on (fighters close in, shots and corpses come and go), so
// a fixed stretch keeps runs comparable where a time-based count would not.
//
// Per size it prints the frame time (processor time of the thread, so a busy
// machine disturbs it less) and, measured inside the same frames, the
// library floor: Detour's crowd update plus Bullet's step alone, without our
// wrappers around them.  "game_engine_us" is the rest of the frame (the
// game's and the engine's own code), "ratio" the whole frame over the floor,
// "us_per_fighter" the frame over the fighter count; "colliders", "bodies" and
// "trigger_pairs" are what the physics world holds at the end.
//
// BM_BattleFrameWithVehicle adds the player's vehicle as the board makes it
// (the player's squad template, registered with the unit registry, so the
// enemies shoot at it) with its last tier's body: its turrets turn and fire
// shells at the nearest enemy in range.
//
// What it leaves out: no board, UI, camera, HUD bars or headless player (they
// do not grow with the fighters), no level template (the ground is built here;
// the level manager answers for an ordinary level), no bosses, and no deaths
// (so no death visuals or victory).  The vehicle stands where it was placed
// (no joystick steers it) and no upgrade menu exists, so its body is chosen
// directly and its health is set out of reach like the fighters'.
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Templates.h"
#include "engine/time/Clock.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/battle/templates/BattleTemplates.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/battle/level/EnemyGroup.h"
#include "game/battle/fighters/IUnitGroup.h"
#include "game/battle/templates/UnitTemplates.h"
#include "game/core/AudioManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PauseManager.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/data/BattleContent.h"
#include "game/data/Content.h"
#include "game/data/VehicleContent.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/PlayerTierManager.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/VehicleTemplates.h"

namespace {

using engine::Vector3;

class BenchSquad : public engine::Component, public game::IUnitGroup {
 public:
  int CurrentLevel() const override { return 2; }
};

// The level manager the game's scene has, answering for an ordinary level;
// the battlefield itself is built here instead of from a level template.
class BenchLevels : public game::LevelManager {
 protected:
  void Awake() override { Singleton<game::LevelManager>::Awake(); }
};

engine::NavMeshBuildInput Battlefield() {
  engine::NavMeshBuildInput in;
  in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(90, 1, 150), 0});
  return in;
}

constexpr int GROUP_SIZE = 20;

struct Battle {
  std::unique_ptr<engine::Engine> eng;
  std::vector<game::BaseUnit*> units;
  engine::GameObject* vehicle = nullptr;

  explicit Battle(int count, bool withVehicle = false) {
    engine::Debug::SetConsole(false);
    eng = std::make_unique<engine::Engine>();
    const game::GameContent& content = game::Content::Get();
    game::RegisterUnitTemplates(content.units, game::MakeBattleHooks(*content.battle, content.sounds));
    game::RegisterBattleTemplates(*content.battle);
    engine::NavMesh::Build(Battlefield());
    engine::Random::InitState(7);
    auto& registry = eng->CreateGameObject("UnitManager").AddComponent<game::UnitManager>();
    registry.units = content.units.UnitTemplateNames();
    registry.groups = content.units.SquadTemplateNames();
    auto& state = eng->CreateGameObject("GameStateManager").AddComponent<game::GameStateManager>();
    state.economicSO = content.economy;
    eng->CreateGameObject("PauseManager").AddComponent<game::PauseManager>();
    eng->CreateGameObject("AudioManager").AddComponent<game::AudioManager>();
    eng->CreateGameObject("LevelManager").AddComponent<BenchLevels>();
    game::CreateFighterPools();
    game::CreateProjectilePools();
    auto& squad = eng->CreateGameObject("Squad");
    squad.AddComponent<BenchSquad>();
    if (withVehicle) {
      // The player's squad as the board makes it: the vehicle, registered
      // with the unit registry at its start, so the enemies aim at it too.
      game::RegisterVehicleTemplates(content);
      vehicle = eng->activeScene().container().InstantiateTemplate(content.units.playerSquad, nullptr,
                                                                    Vector3(0, 0, -14), engine::QuaternionIdentity());
    }

    const char* support[] = {"Unit_Rifleman", "Unit_MachineGunner", "Unit_Rifleman", "Unit_RPGman",
                             "Unit_Rifleman", "Unit_Sniper", "Unit_Tank"};
    const char* enemy[] = {"Enemy_Rifleman", "Enemy_MachineGunner", "Enemy_Rifleman", "Enemy_RPGman",
                           "Enemy_Rifleman", "Enemy_Sniper", "Enemy_Humvee"};
    const int half = count / 2;
    for (int i = 0; i < half; ++i) {
      Vector3 at(-33.0f + 2.5f * (i % 27), 0, -(20.0f + 3.0f * (i / 27)));
      engine::GameObject* made =
          engine::Instantiate(support[i % 7], &squad.transform(), at, engine::Euler(0, 0, 0));
      units.push_back(made->GetComponent<game::BaseUnit>());
      registry.AddUnit(*units.back());
    }
    engine::GameObject* group = nullptr;
    for (int i = 0; i < half; ++i) {
      if (i % GROUP_SIZE == 0) group = &eng->CreateGameObject("EnemyGroup");
      Vector3 at(-33.0f + 2.5f * (i % 27), 0, 20.0f + 3.0f * (i / 27));
      engine::GameObject* made =
          engine::Instantiate(enemy[i % 7], &group->transform(), at, engine::Euler(0, 180.0f, 0));
      units.push_back(made->GetComponent<game::BaseUnit>());
      if (i % GROUP_SIZE == GROUP_SIZE - 1 || i == half - 1) group->AddComponent<game::EnemyGroup>();
    }
    eng->Step();  // start steps
    for (auto* u : units)
      if (auto* model = u->GetUnitModel()) model->healthPoints = std::numeric_limits<int>::max();
    if (vehicle) {
      // The last tier's body, the one with the most guns; the vehicle lives on too.
      vehicle->GetComponentInChildren<game::PlayerModel>()->SetHealthPoints(std::numeric_limits<int>::max());
      vehicle->GetComponentInChildren<game::PlayerTierManager>()->OnTierUpgraded(game::VehicleContent::BODY_COUNT);
    }
    state.ChangeState(game::GameState::Battle);
    for (auto* u : units) {
      u->ChangeState(game::UnitState::Walk);
      u->GetCharacterMovement()->DisableAgent(false);
    }
    for (int i = 0; i < 240; ++i) eng->Step(1.0 / 60);
  }
  ~Battle() {
    eng.reset();
    engine::Templates::Clear();
  }
  int VehicleShells() const {
    int shells = 0;
    if (vehicle)
      for (auto* w : vehicle->GetComponentsInChildren<game::PlayerWeapon>()) shells += w->ShellsFired();
    return shells;
  }
  double LibrarySeconds() const {
    return engine::NavigationWorld::Current()->librarySeconds() + engine::PhysicsWorld::Current().librarySeconds();
  }
};

// Runs the frames and sets the counters; returns the frame's time in microseconds.
void RunFrames(benchmark::State& state, Battle& battle) {
  engine::NavigationWorld::Current()->measureLibrary = true;
  engine::PhysicsWorld::Current().measureLibrary = true;
  const double libraryBefore = battle.LibrarySeconds();
  const double start = engine::ThreadCpuSeconds();
  for (auto _ : state) battle.eng->Step(1.0 / 60);
  const double elapsed = engine::ThreadCpuSeconds() - start;
  const double frames = static_cast<double>(state.iterations());
  const double frameUs = elapsed / frames * 1e6;
  const double floorUs = (battle.LibrarySeconds() - libraryBefore) / frames * 1e6;
  const double fighters = static_cast<double>(battle.units.size());
  state.counters["fighters"] = fighters;
  state.counters["agents_placed"] = static_cast<double>(engine::NavigationWorld::Current()->placedAgentCount());
  state.counters["frame_us"] = frameUs;
  state.counters["floor_us"] = floorUs;
  state.counters["game_engine_us"] = frameUs - floorUs;
  state.counters["ratio"] = floorUs > 0 ? frameUs / floorUs : 0;
  state.counters["us_per_fighter"] = frameUs / fighters;
  const engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["bodies"] = static_cast<double>(physics.bodyCount());
  state.counters["trigger_pairs"] = static_cast<double>(physics.triggerPairCount());
}

void BM_BattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  RunFrames(state, battle);
}
constexpr int MEASURED_FRAMES = 300;
constexpr int RUNS = 3;

BENCHMARK(BM_BattleFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(RUNS)
    ->ReportAggregatesOnly(true);

// The same battle with the player's vehicle in front of its fighters: its
// last-tier body with every turret, firing shells at the nearest enemy in
// range.  "game_share" is the game's and the engine's part of the frame
// (everything but Detour's crowd update and Bullet's step), "vehicle_shells"
// the shells its guns fired during the measured frames.
void BM_BattleFrameWithVehicle(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), true);
  const int shellsBefore = battle.VehicleShells();
  RunFrames(state, battle);
  const double frameUs = state.counters["frame_us"].value;
  state.counters["game_share"] = frameUs > 0 ? state.counters["game_engine_us"].value / frameUs : 0;
  state.counters["vehicle_shells"] = battle.VehicleShells() - shellsBefore;
}
BENCHMARK(BM_BattleFrameWithVehicle)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(RUNS)
    ->ReportAggregatesOnly(true);

}  // namespace
