// Cost of one crowd step on a battlefield: two armies in formation march into
// each other's half, crossing in the middle, and pick a new point on arrival.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"

namespace {

using engine::Vector3;

engine::NavMeshBuildInput Battlefield() {
  engine::NavMeshBuildInput in;
  in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(60, 1, 120), 0});
  for (int i = 0; i < 12; ++i)
    in.obstacles.push_back(
        {Vector3(-20.0f + 8.0f * (i % 6), 1, -30.0f + 30.0f * (i / 6)), Vector3(3, 2, 1.5f), 15.0f * i});
  return in;
}

// A point in the half of the field the army marches on (side +1 or -1).
Vector3 InHalf(float side) {
  return {engine::Random::Range(-28.0f, 28.0f), 0, side * engine::Random::Range(5.0f, 58.0f)};
}

void BM_CrowdStep(benchmark::State& state) {
  engine::Debug::SetConsole(false);
  engine::Engine eng;
  engine::NavMesh::Build(Battlefield());
  engine::Random::InitState(7);
  struct Soldier {
    engine::NavMeshAgent* agent;
    float side;
  };
  std::vector<Soldier> army;
  const int perSide = static_cast<int>(state.range(0)) / 2;
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < perSide; ++i) {
      auto& go = eng.CreateGameObject("Soldier");
      // Twenty abreast, two metres apart, ranks back from the army's edge of the field.
      go.transform().SetPosition({-19.0f + 2.0f * (i % 20), 0, side * (56.0f - 2.0f * (i / 20))});
      army.push_back({&go.AddComponent<engine::NavMeshAgent>(), -side});
      army.back().agent->SetDestination(InHalf(-side));
    }
  engine::NavigationWorld& world = *engine::NavigationWorld::Current();
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
  for (auto _ : state) {
    world.Step(1.0f / 60);
    state.PauseTiming();
    for (Soldier& s : army)
      if (!s.agent->pathPending() && s.agent->remainingDistance() <= 1.0f) {
        s.side = -s.side;
        s.agent->SetDestination(InHalf(s.side));
      }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CrowdStep)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
