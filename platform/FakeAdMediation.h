#pragma once
// Ad mediation for tests: readiness and outcomes are set by the test, and an
// ad that is showing ends only when the test calls FinishShow.
#include <optional>

#include "platform/IAdMediation.h"

namespace platform {

class FakeAdMediation : public IAdMediation {
 public:
  enum class RewardedOutcome { Earned, ClosedEarly, DisplayFailed };
  enum class InterstitialOutcome { Closed, DisplayFailed };
  enum class Showing { None, Rewarded, Interstitial };

  void Init(const AdMediationConfig& config) override;
  bool IsRewardedReady() const override { return rewardedReady; }
  bool IsInterstitialReady() const override { return interstitialReady; }
  /// Uses the ad up (its ready flag turns false) and waits for FinishShow.
  void ShowRewarded() override;
  void ShowInterstitial() override;

  void CreateBanner(const BannerConfig& config) override;
  bool HasBanner() const override { return banner.has_value(); }
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerVisible() const override { return bannerVisible; }

  /// Ends the ad on screen with the scripted outcome and sends its notifications.
  void FinishShow();
  /// Reports an impression now.
  void RaiseImpression(const ImpressionData& impression) { onImpressionDataReady.Invoke(impression); }

  bool rewardedReady = false;
  bool interstitialReady = false;
  RewardedOutcome rewardedOutcome = RewardedOutcome::Earned;
  InterstitialOutcome interstitialOutcome = InterstitialOutcome::Closed;

  std::optional<AdMediationConfig> config;
  int rewardedShows = 0;
  int interstitialShows = 0;
  Showing showing = Showing::None;
  std::optional<BannerConfig> banner;
  bool bannerVisible = false;
};

}  // namespace platform
