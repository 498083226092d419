#pragma once
// The analytics service as the game sees it: named events with their
// parameters, and the game's own level and rate-us events built on them.  The
// analytics manager answers it; where none is bound, components get the null
// service, which drops every event and logs "[Quillfen] Analytics Manager
// doesn't exist!" the first time (once per engine).
#include <string_view>

#include "game/services/AnalyticsParams.h"

namespace game {

class Level;
struct LevelSave;

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  /// The stand-in for when no analytics manager is bound; one per engine.
  static AnalyticsService& Null();

  /// Sends one event; the parameters are copied into JSON during the call, so
  /// the caller may reuse them.  Never throws.
  virtual void CustomEvent(std::string_view eventName, const AnalyticsParams& parameters, bool sendEventsBuffer) = 0;

  /// "level_start"; the game time of the start is kept for the finish.
  void SendLevelStart(const Level& levelSO, const LevelSave& levelSave);
  /// "level_finish" with the result (1 victory, 0 fail) and the seconds since the start.
  void SendLevelFinish(const Level& levelSO, const LevelSave& levelSave, int result);
  /// "rate_us" with the player's answer.
  void SendRateUs(int result);

 private:
  void FillLevel(const Level& levelSO, const LevelSave& levelSave, int levelCount);

  // Reused tables, each cleared before it is filled.
  AnalyticsParams levelParams_;
  AnalyticsParams rateUsParams_;
  /// The game time in whole seconds at the last level start.
  int startTime_ = 0;
};

}  // namespace game
