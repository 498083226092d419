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
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/services/ScrambledRecord.h"
#include "game/services/AdsManager.h"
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

namespace detail {
// Field readers that refuse, rather than convert, a value of the wrong kind
// or size; they throw engine::JsonError.
template <class J>
const J* Field(const J& json, const char* key) {
  auto it = json.find(key);
  return it == json.end() ? nullptr : &*it;
}
int IntValue(std::uint64_t n, const char* key);
int IntValue(std::int64_t n, const char* key);
double FiniteValue(double d, const char* key);
[[noreturn]] void WrongKind(const char* key);
UtcTime DateValue(const std::string& text, const char* key);
}  // namespace detail

/// The stored form: fields in this order, the install date as ISO 8601 text.
template <class J>
void to_json(J& json, const PlaytimeData& data) {
  json = J::object();
  json["rewardsCounter"] = data.rewardsCounter;
  json["intersCounter"] = data.intersCounter;
  json["prevSessionsPlaytime"] = data.prevSessionsPlaytime;
  json["tutorialComplete"] = data.tutorialComplete;
  json["installDate"] = PlaytimeDateText(data.installDate);
}

/// Missing fields keep their defaults; a field of the wrong kind or out of
/// range throws engine::JsonError.
template <class J>
void from_json(const J& json, PlaytimeData& data) {
  if (!json.is_object()) throw engine::JsonError("the play-time record must be a JSON object");
  data = PlaytimeData{};
  auto readInt = [&](const char* key, int& out) {
    const J* v = detail::Field(json, key);
    if (!v) return;
    if (v->is_number_unsigned())
      out = detail::IntValue(v->template get<std::uint64_t>(), key);
    else if (v->is_number_integer())
      out = detail::IntValue(v->template get<std::int64_t>(), key);
    else
      detail::WrongKind(key);
  };
  readInt("rewardsCounter", data.rewardsCounter);
  readInt("intersCounter", data.intersCounter);
  if (const J* v = detail::Field(json, "prevSessionsPlaytime")) {
    if (!v->is_number()) detail::WrongKind("prevSessionsPlaytime");
    data.prevSessionsPlaytime = detail::FiniteValue(v->template get<double>(), "prevSessionsPlaytime");
  }
  if (const J* v = detail::Field(json, "tutorialComplete")) {
    if (!v->is_boolean()) detail::WrongKind("tutorialComplete");
    data.tutorialComplete = v->template get<bool>();
  }
  if (const J* v = detail::Field(json, "installDate")) {
    if (!v->is_string()) detail::WrongKind("installDate");
    data.installDate = detail::DateValue(v->template get<std::string>(), "installDate");
  }
}

class PlaytimeDataSaver : public engine::Component {
 public:
  static constexpr const char* AM_PLAYTIME_DATA = "playtimedata";
  static constexpr const char* AM_ENCRKEY = ScrambledRecord::DEFAULT_KEY;
  /// The play-time thresholds, seconds; the first (0) is never reported.
  static constexpr std::array<int, 16> m_secondsArray{0,    5,    15,    60,    180,   300,   600,   900,
                                                      1800, 3600, 7200, 10800, 18000, 36000, 72000, 108000};

  /// The clock: seconds of this run; starts at 0.
  static float TimeUnscaled() { return static_cast<float>(timeUnscaled_); }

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
  static inline double timeUnscaled_ = 0;
  static inline engine::Ref<PlaytimeDataSaver> clockOwner_;
};

}  // namespace game
