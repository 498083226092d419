/*
 * Plays the part of an ad mediator under a script: showing an ad only spends its ready flag and
 * notes which kind is on screen, and FinishShow later turns the outcome the test chose into
 * events. No method here turns a ready flag back on; that is left to the test.
 */
#include "platform/FakeAdMediation.h"

#include <utility>

namespace platform {

void FakeAdMediation::Init(const AdMediationConfig& initConfig) { config = initConfig; }

void FakeAdMediation::ShowRewarded() {
  ++rewardedShows;
  rewardedReady = false;
  showing = Showing::Rewarded;
}

void FakeAdMediation::ShowInterstitial() {
  ++interstitialShows;
  interstitialReady = false;
  showing = Showing::Interstitial;
}

void FakeAdMediation::CreateBanner(const BannerConfig& bannerConfig) {
  banner = bannerConfig;
  bannerVisible = bannerConfig.displayOnLoad;
}

void FakeAdMediation::ShowBanner() {
  if (banner) bannerVisible = true;
}

void FakeAdMediation::HideBanner() { bannerVisible = false; }

void FakeAdMediation::FinishShow() {
  // The show is cleared before events go out, so a listener can start another ad without it being
  // wiped afterwards, and a repeated call sends nothing.
  Showing ended = std::exchange(showing, Showing::None);
  if (ended == Showing::Rewarded) {
    switch (rewardedOutcome) {
      case RewardedOutcome::Earned:
        onRewardedEarned.Invoke();
        onRewardedClosed.Invoke();
        break;
      case RewardedOutcome::ClosedEarly:
        onRewardedClosed.Invoke();
        break;
      case RewardedOutcome::DisplayFailed:
        onRewardedDisplayFailed.Invoke("display failed");
        break;
    }
  } else if (ended == Showing::Interstitial) {
    if (interstitialOutcome == InterstitialOutcome::Closed)
      onInterstitialClosed.Invoke();
    else
      onInterstitialDisplayFailed.Invoke("display failed");
  }
}

}  // namespace platform
