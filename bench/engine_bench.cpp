// Frame cost of a busy scene and the cost of one event raise.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/log/Debug.h"

namespace {

// Turns by a fixed 90 * 0.016 = 1.44 degrees per update, whatever the frame time, so each frame
// does the same work.
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override {
    angle += 90.0f * 0.016f;
    transform().SetLocalEulerAngles({0, angle, 0});
  }
};

void BM_FrameWithThousandUpdatingObjects(benchmark::State& state) {
  engine::Debug::SetConsole(false);
  engine::Engine eng;
  for (int i = 0; i < 1000; ++i) eng.CreateGameObject("o").AddComponent<Spinner>();
  // One untimed step, so whatever the first frame after creation costs stays out of the
  // measurement.
  eng.Step();
  for (auto _ : state) eng.Step();
}
BENCHMARK(BM_FrameWithThousandUpdatingObjects);

void BM_EventRaiseTenListeners(benchmark::State& state) {
  engine::Event<int> ev;
  int sum = 0;
  for (int i = 0; i < 10; ++i) ev.Subscribe([&sum](int v) { sum += v; });
  for (auto _ : state) {
    ev.Invoke(1);
    // Makes the compiler treat the sum as used, so the listeners' additions cannot be dropped.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EventRaiseTenListeners);

}  // namespace
