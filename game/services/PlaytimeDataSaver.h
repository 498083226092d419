#pragma once
// The services layer's play clock and the lifetime play record.
//
// TimeUnscaled counts the seconds this process has been in front of the
// player, whatever the game's time scale: it advances every frame while a
// record is held, and not in the first frame after the application lost its
// focus.  It is the time base of every interstitial cooldown.
//
// The lifetime record ("playtimedata", scrambled in the key-value store) is
// read at start and written at each focus loss.  From it come the "playtime"
// events, one each time the lifetime play time passes one of the thresholds,
// and one ad-count event ("rewarded_3", "inter_20+", ...) after every ad.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/services/ScrambledRecord.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/UtcClock.h"

namespace game {

struct PlaytimeData {
  int rewardsCounter = 0;
  int intersCounter = 0;
  /// Play time of earlier runs, plus this run up to the last save.
  double prevSessionsPlaytime = 0;
  bool tutorialComplete = false;
  /// Default (the epoch): no install date known.
  UtcTime installDate{};

  void UpdateInstallDate(UtcTime date) { installDate = date; }
  /// "rewards=3, inters=0, prevValue=812.4, tut=False, installDate = 2024-..."
  std::string ToString() const;
};

/// ISO 8601 text of a record's date.
std::string PlaytimeDateText(UtcTime date);

/// The stored form: fields in this order, the install date as ISO 8601 text.
void SfWriteJson(engine::JsonOut json, const PlaytimeData& data);
/// Missing fields keep their defaults; a field of the wrong kind or out of
/// range throws engine::JsonError.
void SfReadJson(engine::JsonIn json, PlaytimeData& data);

class PlaytimeDataSaver : public engine::Component {
 public:
  static constexpr const char* AM_PLAYTIME_DATA = "playtimedata";
  static constexpr const char* AM_ENCRKEY = ScrambledRecord::DEFAULT_KEY;
  /// The play-time thresholds, seconds; the first (0) is never reported.
  static constexpr std::array<int, 16> m_secondsArray{0,    5,    15,    60,    180,   300,   600,   900,
                                                      1800, 3600, 7200, 10800, 18000, 36000, 72000, 108000};

  /// The clock: seconds of this run; starts at 0 and advances only on the
  /// first saver of the run, which owns it.
  float TimeUnscaled() const { return static_cast<float>(timeUnscaled_); }

  /// The stored record; a new one (installed now) when none is stored or it
  /// is unreadable.
  static PlaytimeData SavedData();
  static void SetSavedData(const PlaytimeData& data);

  /// Earlier runs plus this run; 0 without a record.
  double TotalPlaytimeSec() const;
  /// The live record, null while none is held.
  PlaytimeData* Data() { return playtimeData_ ? &*playtimeData_ : nullptr; }
  const PlaytimeData* Data() const { return playtimeData_ ? &*playtimeData_ : nullptr; }
  void SetData(const PlaytimeData& data) { playtimeData_ = data; }
  void SetTutorialComplete(bool complete);

  /// The first threshold after the first above the lifetime play time; −1 past the last.
  int GetNextInRange() const;
  /// "[60..180]" for the thresholds around the lifetime play time; ">108000]" past the last.
  std::string GetRangeString() const;
  /// Counts a rewarded video or interstitial that ended and sends its ad-count event.
  void OnAdWatched(const AdInfo& info);
  void OnAdWatched(bool rewarded);

  void Inject(engine::Container& c) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

 protected:
  std::optional<PlaytimeData> playtimeData_;
  bool skipFrame_ = false;

 private:
  void AimAtNextThreshold();

  int m_nextSecondsLimit = -1;
  double m_thisSessionGoalNext = 0;
  double timeUnscaled_ = 0;
  bool ownsClock_ = false;  // this is the bound saver, the one that runs the clock
  AdsRef ads_;
  AnalyticsRef analytics_;
};

}  // namespace game
