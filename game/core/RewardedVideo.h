#pragma once
#include <functional>
#include <string>

namespace game {

/// A rewarded video: what a buy button asks for when the player pays by
/// watching one.  The ads facade implements it.
class RewardedVideo {
 public:
  // Placements: labels the ads service carries into its events.
  static constexpr const char* REWARD_COUNT_PLACEMENT = "xcount_button";
  static constexpr const char* REWARD_UNIT_BUTTON_PLACEMENT = "unit_button_r";
  static constexpr const char* REWARD_SLOT_BUTTON_PLACEMENT = "slot_button_r";
  static constexpr const char* REWARD_UPGRADE_PLACEMENT = "upgrade_player_r";
  static constexpr const char* REWARD_SKIN = "skin_r";
  static constexpr const char* REWARD_GOLD_TANK = "gold_tank_r";

  /// Shows a video; the outcome (true when the reward is earned) arrives
  /// through the callback exactly once.
  virtual void ShowReward(std::function<void(bool)> OnFinishAd, const std::string& a_place) = 0;

 protected:
  ~RewardedVideo() = default;
};

}  // namespace game
