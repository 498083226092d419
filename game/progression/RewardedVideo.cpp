#include "game/progression/RewardedVideo.h"

#include "engine/log/Debug.h"
#include "game/progression/ADManager.h"

namespace game {

void AskForRewardedVideo(ADManager* ads, std::function<void(bool)> then, const std::string& placement) {
  if (ads) {
    ads->ShowReward(std::move(then), placement);
    return;
  }
  engine::Debug::LogError("ADManager is missing; the rewarded video is refused");
  if (then) then(false);
}

}  // namespace game
