#pragma once
#include <functional>
#include <string>

namespace game {

/// Asks the ads facade for a rewarded video; the answer comes once through
/// `then`, later (end of a video) or at once (refusal).  Without the facade
/// the video is refused at once, with an error line.
void AskForRewardedVideo(std::function<void(bool)> then, const std::string& placement);

}  // namespace game
