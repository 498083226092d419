/*
 * Builds the parameters of the level and rate-us events and hands them to AnalyticsManager. The
 * level events share one parameter object, cleared before each filling so that a finish's result
 * and time don't leak into the next start. SendLevelStart also records the second that
 * SendLevelFinish subtracts, so it has to run first for the reported time to be the level's own.
 */
#include "game/core/Analytics.h"

#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsParams.h"

namespace game {

namespace {
AnalyticsParams levelParams;
AnalyticsParams rateUsParams;
int startTime = 0;

int GameSeconds() { return static_cast<int>(engine::Time::timeAsDouble()); }

void FillLevel(const Level& levelSO, const LevelSave& levelSave, int levelCount) {
  // The loop number is an integer division: levels 1 to 4 give 0, levels 5 to 9 give 1.
  levelParams.Set("level_number", levelSave.map)
      .Set("level_name", engine::Format("0{0}_{1}", levelSave.map, levelSO.mapType))
      .Set("level_count", levelCount)
      .Set("level_diff", levelSO.difficulty)
      .Set("level_loop", levelSave.level / 5)
      .Set("level_random", 0)
      .Set("level_type", levelSO.levelType)
      .Set("game_mode", "classic");
}
}  // namespace

void Analytics::SendLevelStart(const Level& levelSO, const LevelSave& levelSave) {
  levelParams.Clear();
  engine::Debug::Log("Send LevelStart Event");
  startTime = GameSeconds();
  FillLevel(levelSO, levelSave, levelSave.map);
  AnalyticsManager::CustomEvent("level_start", levelParams, false);
}

void Analytics::SendLevelFinish(const Level& levelSO, const LevelSave& levelSave, int result) {
  levelParams.Clear();
  engine::Debug::Log("Send LevelFinish Event");
  int now = GameSeconds();
  FillLevel(levelSO, levelSave, levelSave.level);
  // Both ends are cut to whole seconds: 10.9 and 75.2 give 75 - 10 = 65.
  levelParams.Set("result", result).Set("time", now - startTime).Set("continue", 0);
  AnalyticsManager::CustomEvent("level_finish", levelParams, false);
}

void Analytics::RateUs(int result) {
  rateUsParams.Clear();
  rateUsParams.Set("show_reason", "new_player").Set("rate_result", result);
  AnalyticsManager::CustomEvent("rate_us", rateUsParams, false);
}

}  // namespace game
