// Content levels played by the headless player from a fresh data folder (3
// levels, 10, and 30, the run that reaches the later enemy tiers): simulated
// seconds of game time per second of machine time ("sim_s_per_s", wall clock)
// and per processor second of the thread ("sim_s_per_cpu_s").  The levels'
// navigation meshes are read from the cache folder as a game run reads them
// ($XDG_CACHE_HOME/squadforge, else ~/.cache/squadforge), so every run after
// the first plays with them saved; point XDG_CACHE_HOME at an empty folder per
// run to time the builds too.
//
// "floor_cpu_share" is the part of the processor time spent inside the
// library floor, Detour's crowd update plus Bullet's step (timed around those
// two calls in the same run), and "floor_sim_s_per_cpu_s" the speed the game
// would reach if everything else cost nothing: the bound the libraries set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/HeadlessRun.h"
#include "engine/log/Debug.h"
#include "engine/time/Clock.h"

namespace {

void BM_LevelsPlayedHeadless(benchmark::State& state) {
  engine::Debug::SetConsole(false);
  auto dir = std::filesystem::temp_directory_path() / "squadforge-level-bench";
  double simulated = 0, machine = 0, cpu = 0, library = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    app::RunOptions options;
    options.dataDir = dir;
    options.levels = static_cast<int>(state.range(0));
    options.measureLibrary = true;
    auto start = std::chrono::steady_clock::now();
    const double cpuStart = engine::ThreadCpuSeconds();
    std::FILE* saved = stdout;
    stdout = std::fopen("/dev/null", "w");
    int status = app::RunHeadless(options);
    std::fclose(stdout);
    stdout = saved;
    cpu += engine::ThreadCpuSeconds() - cpuStart;
    machine += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += app::LastRunGameSeconds();
    library += app::LastRunLibrarySeconds();
    if (status != 0) state.SkipWithError("the run did not finish its levels");
  }
  state.counters["sim_s_per_s"] = machine > 0 ? simulated / machine : 0;
  state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["floor_cpu_share"] = cpu > 0 ? library / cpu : 0;
  state.counters["floor_sim_s_per_cpu_s"] = library > 0 ? simulated / library : 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelsPlayedHeadless)->Arg(3)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
