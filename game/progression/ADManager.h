#pragma once
#include <functional>
#include <string>

#include "game/core/LevelGates.h"
#include "game/core/RewardedVideo.h"
#include "game/core/Singleton.h"
#include "game/services/ServiceRef.h"

namespace game {

class PopupShow;

/// The game's door to advertising: the after-level interstitial hook and the
/// rewarded video with a toast when nothing can be shown.  Lives for the run.
class ADManager : public Singleton<ADManager, RewardedVideo, LevelLeavingGate>,
                  public RewardedVideo,
                  public LevelLeavingGate {
 public:
  // Ad placements: labels the ads service carries into its events (the
  // rewarded ones come with RewardedVideo).
  static constexpr const char* INTER_LEVEL_PLACEMENT = "after_level_i";
  static constexpr const char* NO_ADS_TEXT = "NO ADS AVAILABLE";

  /// Shows the after-level interstitial when one may be shown; the
  /// continuation gets true when it ends, or at once when none is shown.
  void ShowInterAfterLevel(std::function<void(bool)> OnAdDissmissed);
  /// The level is left once the after-level interstitial ends (or none is shown).
  void BeforeLeavingLevel(std::function<void()> pass) override;
  /// A rewarded video; the outcome arrives through the callback exactly once.
  void ShowReward(std::function<void(bool)> OnFinishAd, const std::string& a_place) override;
  /// The facade outlives every scene, so each scene tells it where its
  /// toasts go; a spawner gone with its scene shows none.
  void SetPopupShow(PopupShow& popupShow);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<PopupShow> m_popupShow;
  /// Kept across loads as this object is.
  AdsRef ads_;
};

/// Beside the scene's toast spawner: hands it to the ads facade.
class ADManagerToasts : public engine::Component {
 public:
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<ADManager> adManager;
};

}  // namespace game
