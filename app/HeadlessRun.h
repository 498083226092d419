#pragma once
#include <cstdint>
#include <filesystem>

#include "game/services/ServiceLinks.h"

namespace app {

struct RunOptions {
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;  // empty: the content installed with the executable
  std::uint32_t seed = 1;
  double seconds = 10.0;
  bool acceptTerms = true;
  bool developer = false;  // turn the developer switch on for this run, whatever the content says
  std::filesystem::path inputScript;  // timed pointer actions to play instead of the player
  int levels = 0;  // play this many levels (0: idle for `seconds`)
  double levelBudgetSeconds = 300;  // game time a level may take before the run gives up
  game::ServicePlatforms platforms;  // what the services run on (empty entries: the local stand-ins)
  bool measureLibrary = false;  // time the crowd update and the physics step (the benchmarks' floor)
};

/// The exit status of a run that played but whose saves did not all reach the disk.
constexpr int SAVES_FAILED = 4;

/// Runs the game on the virtual clock from the loader scene on; returns the
/// exit status.
int RunHeadless(const RunOptions& options);
/// Game time of the last finished RunHeadless, in seconds.
double LastRunGameSeconds();
/// Processor seconds the last finished RunHeadless with `measureLibrary`
/// spent inside Detour's crowd update and Bullet's step.
double LastRunLibrarySeconds();

}  // namespace app
