#pragma once
// The services layer's play clock and the lifetime play record.
//
// TimeUnscaled counts the seconds this process has been in front of the
// player, whatever the game's time scale: it advances every frame while a
// record is held, and not in the first frame after the application got its
// focus back.  It is the time base of every interstitial cooldown.
#include <optional>

#include "engine/core/Engine.h"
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
};

class PlaytimeDataSaver : public engine::Component {
 public:
  /// The clock: seconds of this run; starts at 0.
  static float TimeUnscaled() { return static_cast<float>(timeUnscaled_); }

  /// Earlier runs plus this run; 0 without a record.
  double TotalPlaytimeSec() const;
  /// The live record, null while none is held.
  PlaytimeData* Data() { return playtimeData_ ? &*playtimeData_ : nullptr; }
  const PlaytimeData* Data() const { return playtimeData_ ? &*playtimeData_ : nullptr; }
  void SetData(const PlaytimeData& data) { playtimeData_ = data; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

 protected:
  std::optional<PlaytimeData> playtimeData_;
  bool skipFrame_ = false;

 private:
  static inline double timeUnscaled_ = 0;
  static inline engine::Ref<PlaytimeDataSaver> clockOwner_;
};

}  // namespace game
