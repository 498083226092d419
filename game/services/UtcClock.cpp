/*
 * Reads the system clock once, on the first call, and counts on from there with the engine's real
 * time, so a system clock change mid-run doesn't shift dates.
 */
#include "game/services/UtcClock.h"

#include "engine/core/Engine.h"

namespace game {

namespace {
UtcTime StartDate() {
  static const UtcTime start = std::chrono::system_clock::now();
  return start;
}
}  // namespace

UtcTime UtcNow() {
  auto* engine = engine::Engine::TryCurrent();
  double seconds = engine ? engine->realtime() : 0.0;
  return StartDate() + std::chrono::duration_cast<UtcTime::duration>(std::chrono::duration<double>(seconds));
}

double SecondsBetween(UtcTime from, UtcTime to) { return std::chrono::duration<double>(to - from).count(); }

}  // namespace game
