// Cost of one battle frame, built with the game's real battle setup: the
// battle templates with their target holders, guns, pooled projectiles and
// triggers, the unit registry, enemy groups, the game state and damage.  Half
// the fighters are the player's (one squad), half the enemy's (groups of
// twenty), about one in seven a vehicle; the attack starts and every fighter
// walks to its nearest enemy and fights.  The crowd is given room for the
// battle's fighters before they are placed, as a level's content gives it.
//
// BM_BattleFrame keeps the fighters alive (their health is set out of reach),
// so the count stays fixed while they shoot and are hit.  Every size measures
// the same 300 frames after the same 240 frames of approach (the scene is
// seeded, so each run plays the same battle), three times over; the median of
// the three is the figure to read.
//
// BM_RealBattle is a battle as a level plays it: the fighters keep their
// health, so they die (ragdolls, wreck debris, dead looks), groups fall and
// the battle goes on until one side has nobody left, then 3 s more (the dead
// settle while the result would show).  Battles are played one after another,
// each built afresh with the same seed, until at least 3,000 frames were
// measured; only the frames count, not the building.  The player's vehicle
// stands in front of its fighters with its last tier's body and fires.
//
// BM_AttackStart is the attack start itself: every fighter told to walk and
// its navigation agent switched on, as the squads' attack does, timed alone
// ("attack_us") and with the first frame after it ("first_frame_us").  Its
// library floor ("attack_floor_us") is measured in the same run: a bare
// Detour crowd of the same capacity and agent radius, on a mesh built from
// the same ground, adding an agent at each place ours were put, one after
// another as ours were; "attack_ratio" is the start over that floor.
//
// Per size it prints the frame time (processor time of the thread, so a busy
// machine disturbs it less) and, measured inside the same frames, the
// library floor: Detour's crowd update plus Bullet's step alone, without our
// wrappers around them.  "game_engine_us" is the rest of the frame (the
// game's and the engine's own code), "game_share" that over the frame,
// "ratio" the whole frame over the floor, "us_per_fighter" the frame over the
// fighter count; "colliders", "bodies" and "trigger_pairs" are what the
// physics world holds at the end, "deaths" the fighters that died in the
// measured frames.  Every case sets the same counters (zero where they do not
// apply), so `--benchmark_format=csv` has one column set.
//
// Instruction counts, the figure a loaded machine does not move, come from
// callgrind, collecting only inside the measured frames:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*'
//     build/release/bench/battle_bench --benchmark_filter='RealBattle/400'
// (one command line)
// and `callgrind_annotate --inclusive=yes` gives the frame's total beside
// `dtCrowd::update` and `btDiscreteDynamicsWorld::stepSimulation` (the floor).
// The attack start the same way with --toggle-collect='*StartAttack*', its
// floor with --toggle-collect='*BareCrowdAdds*'.
//
// What it leaves out: no board, UI, camera, HUD bars or headless player (they
// do not grow with the fighters), no level template (the ground, its
// navigation mesh and its collider, is built here, without the walls;
// the level manager answers for an ordinary level), no bosses, no result
// screens.  The vehicle stands where it was placed (no joystick steers it) and
// no upgrade menu exists, so its body is chosen directly and its health is set
// out of reach (a level would end at its death).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DetourAlloc.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Templates.h"
#include "engine/time/Clock.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/scenes/BattleTemplates.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/battle/level/BattleLayers.h"
#include "game/battle/level/EnemyGroup.h"
#include "game/battle/level/Ground.h"
#include "game/battle/fighters/IUnitGroup.h"
#include "game/scenes/UnitTemplates.h"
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
#include "game/scenes/VehicleTemplates.h"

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

constexpr int GROUP_SIZE = 20;
constexpr int ROW = 27;

// 150 m long, longer when a side's rows reach beyond it.
engine::NavMeshBuildInput Battlefield(int count) {
  const float rows = static_cast<float>((count / 2 + ROW - 1) / ROW);
  engine::NavMeshBuildInput in;
  in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(90, 1, std::max(150.0f, 2 * (20 + 3 * rows) + 10)), 0});
  return in;
}
constexpr double FRAME = 1.0 / 60;

struct Battle {
  std::unique_ptr<engine::Engine> eng;
  engine::NavMeshBuildInput field;
  std::vector<engine::Ref<game::BaseUnit>> units;
  engine::Ref<engine::GameObject> vehicle;
  engine::Ref<game::GameStateManager> state;

  // Builds the battle up to the attack.
  Battle(int count, bool withVehicle, bool immortal) {
    engine::Debug::SetConsole(false);
    eng = std::make_unique<engine::Engine>();
    const game::GameContent& content = game::Content::Get();
    game::RegisterUnitTemplates(content.units, game::MakeBattleHooks(*content.battle, content.sounds));
    game::RegisterBattleTemplates(*content.battle);
    field = Battlefield(count);
    engine::NavMesh::Build(field);
    // The ground as a level has it: what the dead fall on and shells burst on.
    auto& ground = eng->CreateGameObject("Ground");
    ground.layer = game::GROUND_LAYER;
    ground.transform().SetPosition(field.ground.front().center);
    ground.AddComponent<engine::BoxCollider>().size = field.ground.front().size;
    ground.AddComponent<game::Ground>();
    engine::NavMesh::ReserveAgents(static_cast<std::size_t>(count) + 1);
    engine::Random::InitState(7);
    auto& registry = eng->CreateGameObject("UnitManager").AddComponent<game::UnitManager>();
    registry.units = content.units.UnitTemplateNames();
    registry.groups = content.units.SquadTemplateNames();
    auto& manager = eng->CreateGameObject("GameStateManager").AddComponent<game::GameStateManager>();
    manager.economicSO = content.economy;
    state = &manager;
    eng->CreateGameObject("PauseManager").AddComponent<game::PauseManager>();
    eng->CreateGameObject("AudioManager").AddComponent<game::AudioManager>();
    eng->CreateGameObject("LevelManager").AddComponent<BenchLevels>();
    game::CreateFighterPools();
    game::CreateProjectilePools();
    game::SetUpRemainsLayer(content.vehicle ? content.vehicle->obstacleLayer : game::VehicleContent{}.obstacleLayer);
    // The managers get their services as a scene load gives them.
    engine::Container& container = eng->activeScene().container();
    std::vector<engine::GameObject*> roots;
    for (const auto& root : eng->activeScene().roots()) roots.push_back(root.get());
    container.Inject(roots);
    auto& squad = eng->CreateGameObject("Squad");
    squad.AddComponent<BenchSquad>();
    if (withVehicle) {
      // The player's squad as the board makes it: the vehicle, registered
      // with the unit registry at its start, so the enemies aim at it too.
      game::RegisterVehicleTemplates(content);
      vehicle = container.InstantiateTemplate(content.units.playerSquad, nullptr, Vector3(0, 0, -14),
                                              engine::QuaternionIdentity());
    }

    // Fighters are made through the scene's container, as the board and the
    // level template make them, so each gets its services.
    const char* support[] = {"Unit_Rifleman", "Unit_MachineGunner", "Unit_Rifleman", "Unit_RPGman",
                             "Unit_Rifleman", "Unit_Sniper", "Unit_Tank"};
    const char* enemy[] = {"Enemy_Rifleman", "Enemy_MachineGunner", "Enemy_Rifleman", "Enemy_RPGman",
                           "Enemy_Rifleman", "Enemy_Sniper", "Enemy_Humvee"};
    const int half = count / 2;
    for (int i = 0; i < half; ++i) {
      Vector3 at(-33.0f + 2.5f * (i % ROW), 0, -(20.0f + 3.0f * (i / ROW)));
      engine::GameObject* made = container.InstantiateTemplate(support[i % 7], &squad.transform(), at);
      auto* unit = made->GetComponent<game::BaseUnit>();
      units.emplace_back(unit);
      registry.AddUnit(*unit);
    }
    // An enemy group wakes with its members in place and its services given,
    // as a level template's group does: built asleep, injected, then woken.
    engine::GameObject* group = nullptr;
    for (int i = 0; i < half; ++i) {
      if (i % GROUP_SIZE == 0) {
        group = &eng->CreateGameObject("EnemyGroup");
        group->SetActive(false);
      }
      Vector3 at(-33.0f + 2.5f * (i % ROW), 0, 20.0f + 3.0f * (i / ROW));
      engine::GameObject* made = engine::Instantiate(enemy[i % 7], &group->transform(), at, engine::Euler(0, 180.0f, 0));
      units.emplace_back(made->GetComponent<game::BaseUnit>());
      if (i % GROUP_SIZE == GROUP_SIZE - 1 || i == half - 1) {
        group->AddComponent<game::EnemyGroup>();
        container.Inject(*group);
        group->SetActive(true);
      }
    }
    eng->Step();  // start steps
    if (immortal)
      for (auto& u : units)
        if (auto* model = u->GetUnitModel()) model->healthPoints = std::numeric_limits<int>::max();
    if (vehicle) {
      // The last tier's body, the one with the most guns; the vehicle lives on too.
      vehicle->GetComponentInChildren<game::PlayerModel>()->SetHealthPoints(std::numeric_limits<int>::max());
      vehicle->GetComponentInChildren<game::PlayerTierManager>()->OnTierUpgraded(game::VehicleContent::BODY_COUNT);
    }
  }
  ~Battle() { eng.reset(); }  // the templates go with their engine
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  int VehicleShells() const {
    int shells = 0;
    if (vehicle)
      for (auto* w : vehicle->GetComponentsInChildren<game::PlayerWeapon>()) shells += w->ShellsFired();
    return shells;
  }
  double LibrarySeconds() const {
    return engine::NavigationWorld::Current()->librarySeconds() + engine::PhysicsWorld::Current().librarySeconds();
  }
  // Fighters of each side still alive (a released one reads null).
  int Living(bool enemies) const {
    const std::size_t half = units.size() / 2;
    int living = 0;
    for (std::size_t i = enemies ? half : 0; i < (enemies ? units.size() : half); ++i)
      if (Alive(i)) ++living;
    return living;
  }
  /// Whether a side has anyone left, asked at every measured frame: it reads
  /// the fighter found living last time first, so most frames read one
  /// fighter a side instead of all of them (the harness's own reads would
  /// otherwise count as the game's share).
  bool AnyLiving(bool enemies) {
    const std::size_t half = units.size() / 2, first = enemies ? half : 0, n = enemies ? units.size() - half : half;
    std::size_t& at = livingAt[enemies ? 1 : 0];
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = first + (at + k) % n;
      if (Alive(i)) {
        at = i - first;
        return true;
      }
    }
    return false;
  }
  bool Alive(std::size_t i) const {
    game::BaseUnit* u = units[i].get();
    return u && !u->IsDead();
  }
  std::size_t livingAt[2] = {0, 0};
  void MeasureLibrary() {
    engine::NavigationWorld::Current()->measureLibrary = true;
    engine::PhysicsWorld::Current().measureLibrary = true;
  }
};

// The attack as the squads start it; its own function so that callgrind can
// collect inside it alone.
[[gnu::noinline]] void StartAttack(Battle& battle) {
  battle.state->ChangeState(game::GameState::Battle);
  for (auto& u : battle.units) {
    u->ChangeState(game::UnitState::Walk);
    u->GetCharacterMovement()->DisableAgent(false);
  }
}

// The library floor of the attack start: Detour's own addAgent for the same
// agents, at the places ours were put, into a bare crowd of the same capacity
// and agent radius on a mesh of the same ground.  Returns processor seconds.
[[gnu::noinline]] double BareCrowdAdds(const std::vector<float>& places, const dtCrowdAgentParams& params,
                                       int capacity, float radius, dtNavMesh* mesh) {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(capacity, radius, mesh)) {
    dtFreeCrowd(crowd);
    return 0;
  }
  const double start = engine::ThreadCpuSeconds();
  for (std::size_t i = 0; i + 2 < places.size(); i += 3) benchmark::DoNotOptimize(crowd->addAgent(&places[i], &params));
  const double seconds = engine::ThreadCpuSeconds() - start;
  dtFreeCrowd(crowd);
  return seconds;
}

// Where the start put the agents, and the widest of them.
struct Placed {
  std::vector<float> places;
  float radius = 0;
  const engine::NavMeshAgent* any = nullptr;
};

Placed AgentPlaces(Battle& battle) {
  Placed out;
  for (auto& u : battle.units)
    if (const engine::NavMeshAgent* a = u->GetCharacterMovement()->Agent(); a && a->isActiveAndEnabled()) {
      const Vector3 p = a->transform().position();
      out.places.insert(out.places.end(), {p.x, p.y, p.z});
      out.radius = std::max(out.radius, a->radius);
      out.any = a;
    }
  return out;
}

double AttackFloorSeconds(const Battle& battle, const Placed& placed) {
  if (!placed.any) return 0;
  std::string error;
  std::vector<unsigned char> data = engine::NavMeshBuilder::Build(battle.field, engine::NavMesh::settings(), error);
  dtNavMesh* mesh = dtAllocNavMesh();
  auto* owned = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  double seconds = 0;
  if (mesh && owned && !data.empty()) {
    std::copy(data.begin(), data.end(), owned);
    if (dtStatusSucceed(mesh->init(owned, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
      owned = nullptr;  // the mesh has it
      // The parameters the engine gives an agent (their values do not change
      // what an add costs); the crowd's radius with the engine's headroom.
      const engine::NavMeshAgent& a = *placed.any;
      dtCrowdAgentParams params{};
      params.radius = a.radius;
      params.height = a.height;
      params.maxAcceleration = a.acceleration;
      params.maxSpeed = a.speed;
      params.collisionQueryRange = params.radius * 3.0f;
      params.pathOptimizationRange = params.radius * 30.0f;
      params.separationWeight = 2.0f;
      params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
      seconds = BareCrowdAdds(placed.places, params, engine::NavigationWorld::Current()->crowdCapacity(),
                              std::max(placed.radius, 0.1f) * 1.25f, mesh);
    }
  }
  dtFree(owned);
  dtFreeNavMesh(mesh);
  return seconds;
}

// `frames` frames, or fewer when `untilOver` and the battle ends (one side has
// nobody left) `settle` frames before; returns the frames stepped.
[[gnu::noinline]] int MeasuredFrames(Battle& battle, int frames, bool untilOver, int settle) {
  int stepped = 0, after = -1;
  while (stepped < frames && after != 0) {
    battle.eng->Step(FRAME);
    ++stepped;
    if (after > 0) --after;
    if (untilOver && after < 0 && (!battle.AnyLiving(true) || !battle.AnyLiving(false))) after = settle;
  }
  return stepped;
}

// What every case reports; each sets all of it, so the CSV has one column set.
struct Figures {
  double fighters = 0, frames = 0, seconds = 0, librarySeconds = 0;
  double attackUs = 0, attackFloorUs = 0, firstFrameUs = 0, deaths = 0, battles = 0, shells = 0, placed = 0;
};

void Report(benchmark::State& state, const Figures& f) {
  const double frameUs = f.frames > 0 ? f.seconds / f.frames * 1e6 : 0;
  const double floorUs = f.frames > 0 ? f.librarySeconds / f.frames * 1e6 : 0;
  state.counters["fighters"] = f.fighters;
  state.counters["frames"] = f.frames;
  state.counters["agents_placed"] = f.placed;
  state.counters["frame_us"] = frameUs;
  state.counters["floor_us"] = floorUs;
  state.counters["game_engine_us"] = frameUs - floorUs;
  state.counters["game_share"] = frameUs > 0 ? (frameUs - floorUs) / frameUs : 0;
  state.counters["ratio"] = floorUs > 0 ? frameUs / floorUs : 0;
  state.counters["us_per_fighter"] = f.fighters > 0 ? frameUs / f.fighters : 0;
  state.counters["deaths"] = f.deaths;
  state.counters["battles"] = f.battles;
  state.counters["vehicle_shells"] = f.shells;
  state.counters["attack_us"] = f.attackUs;
  state.counters["attack_floor_us"] = f.attackFloorUs;
  state.counters["attack_ratio"] = f.attackFloorUs > 0 ? f.attackUs / f.attackFloorUs : 0;
  state.counters["first_frame_us"] = f.firstFrameUs;
  const engine::PhysicsWorld* physics = engine::Engine::TryCurrent() ? &engine::PhysicsWorld::Current() : nullptr;
  state.counters["colliders"] = physics ? static_cast<double>(physics->colliderCount()) : 0;
  state.counters["bodies"] = physics ? static_cast<double>(physics->bodyCount()) : 0;
  state.counters["trigger_pairs"] = physics ? static_cast<double>(physics->triggerPairCount()) : 0;
}

constexpr int APPROACH_FRAMES = 240;
constexpr int MEASURED_FRAMES = 300;
constexpr int RUNS = 3;

// The kept-alive battle: `frames` measured frames per benchmark iteration.
void KeptAlive(benchmark::State& state, bool withVehicle) {
  const int count = static_cast<int>(state.range(0));
  Battle battle(count, withVehicle, true);
  StartAttack(battle);
  MeasuredFrames(battle, APPROACH_FRAMES, false, 0);
  battle.MeasureLibrary();
  const int shellsBefore = battle.VehicleShells();
  const double libraryBefore = battle.LibrarySeconds();
  Figures f;
  const double start = engine::ThreadCpuSeconds();
  for (auto _ : state) f.frames += MeasuredFrames(battle, 1, false, 0);
  f.seconds = engine::ThreadCpuSeconds() - start;
  f.librarySeconds = battle.LibrarySeconds() - libraryBefore;
  f.fighters = static_cast<double>(battle.units.size());
  f.placed = static_cast<double>(engine::NavigationWorld::Current()->placedAgentCount());
  f.shells = battle.VehicleShells() - shellsBefore;
  f.battles = 1;
  Report(state, f);
}

void BM_BattleFrame(benchmark::State& state) { KeptAlive(state, false); }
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
// range ("vehicle_shells": the shells its guns fired in the measured frames).
void BM_BattleFrameWithVehicle(benchmark::State& state) { KeptAlive(state, true); }
BENCHMARK(BM_BattleFrameWithVehicle)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(RUNS)
    ->ReportAggregatesOnly(true);

constexpr int REAL_FRAMES = 3000;
// The most frames one battle is given (a stalemate would otherwise never end).
constexpr int BATTLE_LIMIT = 60 * 300;
constexpr int SETTLE_FRAMES = 180;

void BM_RealBattle(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Figures f;
  for (auto _ : state) {
    while (f.frames < REAL_FRAMES) {
      state.PauseTiming();
      auto battle = std::make_unique<Battle>(count, true, false);
      StartAttack(*battle);
      battle->MeasureLibrary();
      const int livingBefore = battle->Living(false) + battle->Living(true);
      const double libraryBefore = battle->LibrarySeconds();
      state.ResumeTiming();
      const double start = engine::ThreadCpuSeconds();
      const int stepped = MeasuredFrames(*battle, BATTLE_LIMIT, true, SETTLE_FRAMES);
      f.frames += stepped;
      f.seconds += engine::ThreadCpuSeconds() - start;
      state.PauseTiming();
      if (stepped == BATTLE_LIMIT) {
        // A battle that never ends is a broken set-up, not a figure.
        state.SkipWithError("the battle did not end within its frame limit");
        state.ResumeTiming();
        break;
      }
      f.librarySeconds += battle->LibrarySeconds() - libraryBefore;
      f.deaths += livingBefore - battle->Living(false) - battle->Living(true);
      f.shells += battle->VehicleShells();
      f.battles += 1;
      f.placed = static_cast<double>(engine::NavigationWorld::Current()->placedAgentCount());
      f.fighters = count;
      if (f.frames < REAL_FRAMES) battle.reset();
      else Report(state, f);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RealBattle)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AttackStart(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Figures f;
  for (auto _ : state) {
    state.PauseTiming();
    Battle battle(count, false, false);
    state.ResumeTiming();
    const double start = engine::ThreadCpuSeconds();
    StartAttack(battle);
    const double attacked = engine::ThreadCpuSeconds();
    state.PauseTiming();
    const Placed placed = AgentPlaces(battle);
    state.ResumeTiming();
    const double frameStart = engine::ThreadCpuSeconds();
    battle.eng->Step(FRAME);
    const double stepped = engine::ThreadCpuSeconds();
    state.PauseTiming();
    f.attackFloorUs += AttackFloorSeconds(battle, placed) * 1e6;
    f.attackUs += (attacked - start) * 1e6;
    f.firstFrameUs += (stepped - frameStart) * 1e6;
    f.fighters = count;
    f.placed = static_cast<double>(engine::NavigationWorld::Current()->placedAgentCount());
    f.battles += 1;
    if (f.battles == static_cast<double>(state.max_iterations)) {
      f.attackUs /= f.battles;
      f.attackFloorUs /= f.battles;
      f.firstFrameUs /= f.battles;
      Report(state, f);
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AttackStart)->Arg(50)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
