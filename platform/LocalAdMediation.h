#pragma once
// Stand-in for the ad-mediation platform on a desktop run: an ad "loads" a
// while after it is asked for, is "shown" for a while, always counts as
// watched to the end and is then loaded again.  Time is the engine's real-time
// clock, polled in Update.
#include <string>

#include "platform/IAdMediation.h"

namespace platform {

struct LocalAdMediationSettings {
  double loadDelaySeconds = 2.0;
  double showSeconds = 1.0;
  /// What each displayed ad reports as its impression.
  std::string network = "LocalNetwork";
  std::string country = "US";
  double rewardedRevenue = 0.012;
  double interstitialRevenue = 0.006;
};

class LocalAdMediation : public IAdMediation {
 public:
  explicit LocalAdMediation(LocalAdMediationSettings settings = {});

  void Init(const AdMediationConfig& config) override;
  void Update() override;

  bool IsRewardedReady() const override { return rewarded_.state == State::Ready; }
  bool IsInterstitialReady() const override { return interstitial_.state == State::Ready; }
  void ShowRewarded() override { Show(rewarded_); }
  void ShowInterstitial() override { Show(interstitial_); }

  void CreateBanner(const BannerConfig& config) override;
  bool HasBanner() const override { return bannerExists_; }
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerVisible() const override { return bannerVisible_; }

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct Slot {
    State state = State::Idle;
    double at = 0;  // when loading or showing ends
    bool failPending = false;
    bool impressionPending = false;
    bool rewarded = false;
  };

  static double Now();
  void Load(Slot& slot);
  void Show(Slot& slot);
  void Advance(Slot& slot, double now);

  LocalAdMediationSettings settings_;
  Slot rewarded_;
  Slot interstitial_;
  bool bannerExists_ = false;
  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
  bool bannerDisplayOnLoad_ = false;
  double bannerLoadedAt_ = 0;
};

}  // namespace platform
