#pragma once
// The interstitial cooldown rules and their gate.  All times are seconds; the
// clock is the play clock of the saver the caller passes (PlaytimeDataSaver::TimeUnscaled).
//
// The general cooldown counts lifetime play when it is from 2 to 3599 s, and
// wall-clock time since the install date otherwise (a rule met at once while
// no install date is known).  IsShowConditionsMet and CooldownLeft share that
// rule.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"
#include "engine/storage/Record.h"
#include "game/services/UtcClock.h"

namespace game {

class PlaytimeDataSaver;

/// Where a rule set came from; a higher value has priority.
SF_ENUM(ICDSource, LOCAL = 0, REMOTE = 1, NON_ORGANIC = 2)

struct ICDData {
  int cooldownGeneral = 0;
  int cooldownSession = 30;
  int cooldownBetween = 30;
  bool tutorialRequired = false;
  ICDSource icdSource = ICDSource::LOCAL;

  /// The gate.  `lastInterShowTime` is the clock when the last rewarded video
  /// or interstitial ended, 0 for none yet in this run.  Without a play-time
  /// component only the between rule decides (with an error line).
  bool IsShowConditionsMet(float lastInterShowTime, const PlaytimeDataSaver* playtimeDataSaver) const;
  /// Seconds until the gate may open, for display; 0 when it is open by time.
  float CooldownLeft(float lastInterShowTime, const PlaytimeDataSaver* playtimeDataSaver) const;

  std::string ToString() const;
  /// "ICD_60_20_40" for prefix "ICD"; the session and between values only
  /// while they are not negative.  A negative general cooldown gives "Error"
  /// with an error line.  The install time is not part of the text.
  std::string GetCampaignString(std::string_view prefix, std::optional<UtcTime> installTime = std::nullopt) const;
};
SF_DECLARE_RECORD(ICDData)

}  // namespace game
