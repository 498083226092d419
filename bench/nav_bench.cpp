// Cost of one crowd step with a battlefield full of walking soldiers.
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

Vector3 Anywhere() { return {engine::Random::Range(-28.0f, 28.0f), 0, engine::Random::Range(-58.0f, 58.0f)}; }

void BM_CrowdStep(benchmark::State& state) {
  engine::Debug::SetConsole(false);
  engine::Engine eng;
  engine::NavMesh::Build(Battlefield());
  engine::Random::InitState(7);
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    auto& go = eng.CreateGameObject("Soldier");
    go.transform().SetPosition({engine::Random::Range(-28.0f, 28.0f), 0, engine::Random::Range(-58.0f, -40.0f)});
    agents.push_back(&go.AddComponent<engine::NavMeshAgent>());
    agents.back()->SetDestination(Anywhere());
  }
  engine::NavigationWorld& world = *engine::NavigationWorld::Current();
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
  for (auto _ : state) {
    world.Step(1.0f / 60);
    state.PauseTiming();
    for (auto* a : agents)
      if (!a->pathPending() && a->remainingDistance() <= 1.0f) a->SetDestination(Anywhere());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CrowdStep)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
