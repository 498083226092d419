/*
 * Simulates ad mediation on the engine's clock, with one slot each for rewarded and interstitial
 * ads. Init starts the loads, Show marks a ready slot as showing, and Update moves the slots on
 * and sends their events. A finished ad reloads by itself, so a slot cycles through loading, ready
 * and showing for as long as Update is called.
 */
#include "platform/LocalAdMediation.h"

#include "engine/core/Engine.h"

namespace platform {

LocalAdMediation::LocalAdMediation(LocalAdMediationSettings settings) : settings_(settings) {
  rewarded_.rewarded = true;
}

double LocalAdMediation::Now() {
  auto* engine = engine::Engine::TryCurrent();
  // Without a current engine the time stays 0, so a positive delay never runs out.
  return engine ? engine->realtime() : 0.0;
}

void LocalAdMediation::Init(const AdMediationConfig& config) {
  if (config.useRewardeds) Load(rewarded_);
  if (config.useInters) Load(interstitial_);
}

void LocalAdMediation::Load(Slot& slot) {
  slot.state = State::Loading;
  // The slot's time is the end of its current phase: a load begun at 10 with a delay of 2 is ready
  // from 12. Show reuses the field for the end of the ad.
  slot.at = Now() + settings_.loadDelaySeconds;
}

void LocalAdMediation::Show(Slot& slot) {
  // The two kinds share one screen, so either of them showing blocks both. A refused show leaves
  // the slot's state alone, and a running load carries on.
  bool otherShowing = rewarded_.state == State::Showing || interstitial_.state == State::Showing;
  if (slot.state != State::Ready || otherShowing) {
    // Reported at the next Update, so the caller has stored what it waits for.
    slot.failPending = true;
    return;
  }
  slot.state = State::Showing;
  slot.at = Now() + settings_.showSeconds;
  // Held for the next Update, where the impression goes out before the ad's closing events even if
  // the show time is already over.
  slot.impressionPending = true;
}

void LocalAdMediation::Update() {
  double now = Now();
  Advance(rewarded_, now);
  Advance(interstitial_, now);
  if (bannerExists_ && !bannerLoaded_ && now >= bannerLoadedAt_) {
    bannerLoaded_ = true;
    bannerVisible_ = bannerDisplayOnLoad_;
  }
}

// The state changes before the notification goes out, so a listener may ask
// for the next ad straight away.
void LocalAdMediation::Advance(Slot& slot, double now) {
  if (slot.state == State::Loading && now >= slot.at) slot.state = State::Ready;
  if (slot.failPending) {
    slot.failPending = false;
    (slot.rewarded ? onRewardedDisplayFailed : onInterstitialDisplayFailed).Invoke("no ad loaded");
  }
  if (slot.impressionPending) {
    slot.impressionPending = false;
    ImpressionData impression;
    impression.adNetwork = settings_.network;
    impression.adFormat = slot.rewarded ? "Rewarded" : "Interstitial";
    impression.adUnitId = slot.rewarded ? "local-rewarded" : "local-interstitial";
    impression.adUnitName = impression.adFormat;
    impression.country = settings_.country;
    impression.revenue = slot.rewarded ? settings_.rewardedRevenue : settings_.interstitialRevenue;
    onImpressionDataReady.Invoke(impression);
  }
  if (slot.state == State::Showing && now >= slot.at) {
    // The slot is loading again when the listeners run, so a Show from inside them is refused and
    // reported as a display failure on a later Update.
    Load(slot);
    if (slot.rewarded) {
      onRewardedEarned.Invoke();
      onRewardedClosed.Invoke();
    } else {
      onInterstitialClosed.Invoke();
    }
  }
}

void LocalAdMediation::CreateBanner(const BannerConfig& config) {
  // A second call is ignored and the first banner's settings stay.
  if (bannerExists_) return;
  bannerExists_ = true;
  bannerDisplayOnLoad_ = config.displayOnLoad;
  bannerLoadedAt_ = Now() + settings_.loadDelaySeconds;
}

void LocalAdMediation::ShowBanner() {
  if (!bannerExists_) return;
  // Before the banner has loaded, showing or hiding only changes whether it appears on load; the
  // last call wins.
  if (bannerLoaded_)
    bannerVisible_ = true;
  else
    bannerDisplayOnLoad_ = true;
}

void LocalAdMediation::HideBanner() {
  bannerVisible_ = false;
  bannerDisplayOnLoad_ = false;
}

}  // namespace platform
