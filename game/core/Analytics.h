#pragma once
#include "game/core/Level.h"
#include "game/core/LevelSave.h"

namespace game {

/// The game's own analytics events: "level_start", "level_finish", "rate_us".
class Analytics {
 public:
  static void SendLevelStart(const Level& levelSO, const LevelSave& levelSave);
  static void SendLevelFinish(const Level& levelSO, const LevelSave& levelSave, int result);
  static void RateUs(int result);
};

}  // namespace game
