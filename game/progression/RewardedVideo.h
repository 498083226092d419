#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace game {

class ADManager;

/// Asks the ads facade `ads` for a rewarded video; the answer comes once
/// through `then`, later (end of a video) or at once (refusal).  Without the
/// facade the video is refused at once, with an error line.
void AskForRewardedVideo(ADManager* ads, std::function<void(bool)> then, const std::string& placement);

/// The same with the answer going to `answer` of `asker`, unless `asker` is
/// gone by then (a late video after a scene reload does nothing).
template <class T>
void AskForRewardedVideo(ADManager* ads, T& asker, void (T::*answer)(bool), const std::string& placement) {
  engine::Ref<T> self(&asker);
  AskForRewardedVideo(
      ads,
      [self, answer](bool ok) {
        if (T* alive = self.get()) (alive->*answer)(ok);
      },
      placement);
}

}  // namespace game
