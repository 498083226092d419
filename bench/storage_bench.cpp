// One change of the key-value store holding many keys (each change writes the
// whole file), loading a record through the field checks, and the writes of
// one purchase with and without a batch.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/log/Debug.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/LevelSave.h"
#include "game/core/Saver.h"
#include "engine/storage/DataFolder.h"

namespace {

std::filesystem::path BenchFolder() {
  auto f = std::filesystem::temp_directory_path() / ("squadforge-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(f);
  return f;
}

void BM_KeyValueChangeWithManyKeys(benchmark::State& state) {
  engine::Debug::SetConsole(false);
  const auto folder = BenchFolder();
  std::filesystem::remove(folder / engine::KeyValueStore::FILE_NAME);
  {
    // Filled as one file: through the store, every change would rewrite it.
    std::string text = "{";
    for (int i = 0; i < state.range(0); ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
    engine::WriteTextFileAtomic(folder / engine::KeyValueStore::FILE_NAME, text + "}");
  }
  engine::KeyValueStore store(folder);
  int n = 0;
  for (auto _ : state) store.SetInt("rate_us", ++n);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyValueChangeWithManyKeys)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadCheckedRecord(benchmark::State& state) {
  engine::Debug::SetConsole(false);
  const auto folder = BenchFolder();
  engine::DataFolder::Set(folder);
  game::Saver::Save(game::LevelSave{game::MapType::Snow, false, 40, 15}, "Level");
  for (auto _ : state) benchmark::DoNotOptimize(game::Saver::LoadRecord<game::LevelSave>("Level"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadCheckedRecord);

// The three records a squad purchase writes, each write a change: each with a
// folder flush of its own (0), or as one frame writes them, one batch (1).
void BM_PurchaseWrites(benchmark::State& state) {
  engine::Debug::SetConsole(false);
  const auto folder = BenchFolder();
  int n = 0;
  for (auto _ : state) {
    std::optional<engine::WriteBatch> batch;
    if (state.range(0)) batch.emplace();
    ++n;
    for (const char* name : {"SlotManager", "ShopPrises", "MoneyAndGems"})
      engine::WriteTextFileAtomic(folder / name, std::to_string(n));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PurchaseWrites)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
