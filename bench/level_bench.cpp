// A content level played by the headless player: simulated seconds of game
// time per second of machine time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/HeadlessRun.h"
#include "engine/log/Debug.h"

namespace {

void BM_ThreeLevelsPlayedHeadless(benchmark::State& state) {
  engine::Debug::SetConsole(false);
  auto dir = std::filesystem::temp_directory_path() / "squadforge-level-bench";
  double simulated = 0, machine = 0;
  for (auto _ : state) {
    // Each run starts from an empty data folder, so no progress left by an earlier run shortens
    // it.
    std::filesystem::remove_all(dir);
    app::RunOptions options;
    options.dataDir = dir;
    options.levels = 3;
    auto start = std::chrono::steady_clock::now();
    // The real stream is kept and put back after the run, because the benchmark prints its own
    // report there.
    std::FILE* saved = stdout;
    stdout = std::fopen("/dev/null", "w");
    int status = app::RunHeadless(options);
    std::fclose(stdout);
    stdout = saved;
    machine += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += app::LastRunGameSeconds();
    if (status != 0) state.SkipWithError("the run did not finish its levels");
  }
  // One ratio over all runs: 300 game seconds played in 2 machine seconds give 150. The test
  // avoids dividing by zero.
  state.counters["sim_s_per_s"] = machine > 0 ? simulated / machine : 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ThreeLevelsPlayedHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
