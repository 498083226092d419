#include "game/services/AnalyticsService.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "game/core/Level.h"
#include "game/core/LevelSave.h"

namespace game {

namespace {

int GameSeconds() { return static_cast<int>(engine::Time::timeAsDouble()); }

// Drops every event; the first one of the engine's life says so.
class NullAnalyticsService final : public AnalyticsService {
 public:
  void CustomEvent(std::string_view, const AnalyticsParams&, bool) override {
    if (noted_) return;
    noted_ = true;
    engine::Debug::LogError("[Quillfen] Analytics Manager doesn't exist!");
  }

 private:
  bool noted_ = false;
};

}  // namespace

AnalyticsService& AnalyticsService::Null() { return engine::Engine::Current().Owned<NullAnalyticsService>(); }

void AnalyticsService::FillLevel(const Level& levelSO, const LevelSave& levelSave, int levelCount) {
  levelParams_.Set("level_number", levelSave.map)
      .Set("level_name", engine::Format("0{0}_{1}", levelSave.map, levelSO.mapType))
      .Set("level_count", levelCount)
      .Set("level_diff", levelSO.difficulty)
      .Set("level_loop", levelSave.level / 5)
      .Set("level_random", 0)
      .Set("level_type", levelSO.levelType)
      .Set("game_mode", "classic");
}

void AnalyticsService::SendLevelStart(const Level& levelSO, const LevelSave& levelSave) {
  levelParams_.Clear();
  engine::Debug::Log("Send LevelStart Event");
  startTime_ = GameSeconds();
  FillLevel(levelSO, levelSave, levelSave.map);
  CustomEvent("level_start", levelParams_, false);
}

void AnalyticsService::SendLevelFinish(const Level& levelSO, const LevelSave& levelSave, int result) {
  levelParams_.Clear();
  engine::Debug::Log("Send LevelFinish Event");
  int now = GameSeconds();
  FillLevel(levelSO, levelSave, levelSave.level);
  levelParams_.Set("result", result).Set("time", now - startTime_).Set("continue", 0);
  CustomEvent("level_finish", levelParams_, false);
}

void AnalyticsService::SendRateUs(int result) {
  rateUsParams_.Clear();
  rateUsParams_.Set("show_reason", "new_player").Set("rate_result", result);
  CustomEvent("rate_us", rateUsParams_, false);
}

}  // namespace game
