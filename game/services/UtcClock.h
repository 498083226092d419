#pragma once
// Wall-clock dates (UTC) for the services layer: install dates and ad-load
// stamps.  "Now" is the date the run started at plus the engine's real time,
// so a run on the virtual clock moves its dates with that clock.
#include <chrono>

namespace game {

using UtcTime = std::chrono::system_clock::time_point;

/// The start date plus the engine's real time (the start date alone without an engine).
UtcTime UtcNow();
/// Seconds from `from` to `to`.
double SecondsBetween(UtcTime from, UtcTime to);

}  // namespace game
