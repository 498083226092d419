#include "game/services/PlaytimeDataSaver.h"

#include "engine/time/Time.h"

namespace game {

// The first saver of a run owns the clock and starts it from 0.
void PlaytimeDataSaver::Awake() {
  if (clockOwner_) return;
  clockOwner_ = this;
  timeUnscaled_ = 0;
}

void PlaytimeDataSaver::Start() {
  if (!playtimeData_) {
    PlaytimeData fresh;
    fresh.installDate = UtcNow();
    playtimeData_ = fresh;
  }
}

void PlaytimeDataSaver::Update() {
  if (skipFrame_) {
    skipFrame_ = false;
    return;
  }
  if (playtimeData_ && clockOwner_ == this) timeUnscaled_ += engine::Time::unscaledDeltaTime();
}

void PlaytimeDataSaver::OnDestroy() {
  if (clockOwner_ == this) clockOwner_.Reset();
}

// The time spent away is not counted in the first frame back.
void PlaytimeDataSaver::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) skipFrame_ = true;
}

double PlaytimeDataSaver::TotalPlaytimeSec() const {
  return playtimeData_ ? playtimeData_->prevSessionsPlaytime + timeUnscaled_ : 0.0;
}

}  // namespace game
