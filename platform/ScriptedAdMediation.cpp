#include "platform/ScriptedAdMediation.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"

namespace platform {

namespace {
double EngineNow() {
  auto* engine = engine::Engine::TryCurrent();
  return engine ? engine->realtime() : 0.0;
}

template <class T>
const T& Step(const std::vector<T>& steps, std::size_t& next, const T& fallback) {
  // An empty script gives the fallback and leaves next alone. Otherwise the index stops at the
  // last step: with steps A and B, three calls give A, B, B.
  if (steps.empty()) return fallback;
  const T& step = steps[std::min(next, steps.size() - 1)];
  ++next;
  return step;
}
}  // namespace

// Entries added while firing wait for the next run.
void Timeline::Run(double now) {
  auto waits = [now](const Entry& e) { return e.at > now; };
  // Most frames nothing is due: then nothing is moved.
  if (std::all_of(pending_.begin(), pending_.end(), waits)) return;
  std::vector<Entry> due;
  auto split = std::stable_partition(pending_.begin(), pending_.end(), waits);
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& e : due) e.fire();
}

ScriptedFullscreenAd::ScriptedFullscreenAd(std::string adUnitId, AdScript adScript, bool rewarded)
    : script(std::move(adScript)), info_{std::move(adUnitId), "local"}, rewarded_(rewarded) {}

void ScriptedFullscreenAd::Load() {
  ++loadRequests;
  static const LoadStep silent{LoadStep::Kind::Silent, 0, 0};
  LoadStep step = Step(script.loads, nextLoad_, silent);
  if (step.kind == LoadStep::Kind::Silent) return;
  timeline_.At(EngineNow() + step.delay, [this, step] {
    if (step.kind == LoadStep::Kind::Ok) {
      ready_ = true;
      onLoaded.Invoke(info_);
    } else {
      onLoadFailed.Invoke(AdError{step.code, "load failed"});
    }
  });
}

void ScriptedFullscreenAd::Show() {
  if (!ready_ || showing) {
    timeline_.At(EngineNow(), [this] { onDisplayFailed.Invoke(info_, AdError{509, "no ad ready to show"}); });
    return;
  }
  ready_ = false;
  ++shows;
  showing = true;
  ShowStep step = Step(script.shows, nextShow_, ShowStep::CloseOnly);
  end_ = [this, step] {
    // State is reset before the notifications, so a handler that calls Show again does not have
    // its new end_ wiped.
    showing = false;
    end_ = nullptr;
    switch (step) {
      case ShowStep::RewardThenClose:
        if (rewarded_) onRewarded.Invoke(info_);
        onClosed.Invoke(info_);
        break;
      case ShowStep::CloseOnly:
        onClosed.Invoke(info_);
        break;
      case ShowStep::DisplayFailure:
        onDisplayFailed.Invoke(info_, AdError{510, "display failed"});
        break;
    }
  };
  // An ending finished by hand must not end a later show.
  int serial = ++showSerial_;
  auto finish = [this, serial] {
    // Say show 1 is ended by hand at 0.4 s and show 2 starts: the timer of show 1, due at 1.0 s,
    // compares serial 1 with 2 and does nothing.
    if (serial == showSerial_) FinishShow();
  };
  if (step == ShowStep::DisplayFailure) {
    timeline_.At(EngineNow(), finish);
    return;
  }
  timeline_.At(EngineNow(), [this] {
    if (onImpression) onImpression(info_);
    onDisplayed.Invoke(info_);
  });
  // Queued after the displayed notification, so even with showSeconds 0 the ad is displayed before
  // it closes.
  timeline_.At(EngineNow() + script.showSeconds, finish);
}

void ScriptedFullscreenAd::MakeReady() {
  ready_ = true;
  timeline_.At(EngineNow(), [this] { onLoaded.Invoke(info_); });
}

void ScriptedFullscreenAd::FinishShow() {
  // Moving the ending to a local keeps the closure alive while it clears or replaces end_. With no
  // show running, nothing happens.
  if (auto end = std::move(end_)) end();
}

ScriptedBannerAd::ScriptedBannerAd(std::string adUnitId, BannerConfig bannerConfig, LoadStep loadStep)
    : config(bannerConfig), step(loadStep), info_{std::move(adUnitId), "local"} {}

void ScriptedBannerAd::Load() {
  ++loadRequests;
  if (step.kind == LoadStep::Kind::Silent) return;
  timeline_.At(EngineNow() + step.delay, [this] {
    if (step.kind == LoadStep::Kind::Fail) {
      onLoadFailed.Invoke(AdError{step.code, "banner load failed"});
      return;
    }
    loaded_ = true;
    if (config.displayOnLoad) visible_ = true;
    onLoaded.Invoke(info_);
  });
}

void ScriptedBannerAd::Show() {
  // Before loading, Show only leaves a wish in displayOnLoad, which a successful load honours and
  // Hide withdraws.
  if (loaded_)
    visible_ = true;
  else
    config.displayOnLoad = true;
}

void ScriptedBannerAd::Hide() {
  visible_ = false;
  config.displayOnLoad = false;
}

ScriptedAdMediation::ScriptedAdMediation(MediationScript mediationScript) : script(std::move(mediationScript)) {}

double ScriptedAdMediation::Now() { return EngineNow(); }

void ScriptedAdMediation::ReportImpressions(ScriptedFullscreenAd& ad, bool rewarded) {
  // The weak pointer expires with the mediation, so an ad the caller still holds then skips the
  // report instead of using a dead object.
  std::weak_ptr<ScriptedAdMediation*> self = self_;
  ad.onImpression = [self, rewarded](const AdInfo& info) {
    auto alive = self.lock();
    if (!alive) return;
    ScriptedAdMediation& mediation = **alive;
    const ImpressionScript& s = mediation.script.impressions;
    ImpressionData impression{s.network, rewarded ? "Rewarded" : "Interstitial", info.adUnitId,
                              rewarded ? "Rewarded" : "Interstitial", s.country,
                              rewarded ? s.rewardedRevenue : s.interstitialRevenue};
    mediation.onImpressionData.Invoke(impression);
  };
}

void ScriptedAdMediation::SetMetaData(const std::string& key, const std::string& value) {
  metaData.emplace_back(key, value);
}

void ScriptedAdMediation::Init(const std::string& key) {
  appKey = key;
  // Decided before this attempt is counted: with initFailures 2, the first two attempts (0 and 1)
  // fail and the third succeeds.
  bool fails = initAttempts < script.initFailures;
  ++initAttempts;
  timeline_.At(Now() + script.initDelay, [this, fails] {
    if (fails)
      onInitFailed.Invoke(AdError{508, "start failed"});
    else
      onInitSuccess.Invoke();
  });
}

void ScriptedAdMediation::Update() {
  double now = Now();
  timeline_.Run(now);
  std::erase_if(ads_, [](const auto& weak) { return weak.expired(); });
  std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
  // By index over the entries there now: a notification may create ad
  // objects (added at the end, first updated next frame) or drop them (left
  // expired until the next frame's sweep).
  for (std::size_t i = 0, n = ads_.size(); i < n; ++i)
    if (auto ad = ads_[i].lock()) ad->Update(now);
  for (std::size_t i = 0, n = banners_.size(); i < n; ++i)
    if (auto banner = banners_[i].lock()) banner->Update(now);
}

std::shared_ptr<FullscreenAd> ScriptedAdMediation::CreateRewardedAd(const std::string& adUnitId) {
  // The ad copies the script as it is now; later edits to the mediation's script reach only ads
  // made afterwards.
  auto ad = std::make_shared<ScriptedFullscreenAd>(adUnitId, script.rewarded, true);
  ReportImpressions(*ad, true);
  rewarded_ = ad;
  ads_.push_back(ad);
  return ad;
}

std::shared_ptr<FullscreenAd> ScriptedAdMediation::CreateInterstitialAd(const std::string& adUnitId) {
  auto ad = std::make_shared<ScriptedFullscreenAd>(adUnitId, script.interstitial, false);
  ReportImpressions(*ad, false);
  interstitial_ = ad;
  ads_.push_back(ad);
  return ad;
}

std::shared_ptr<BannerAd> ScriptedAdMediation::CreateBannerAd(const std::string& adUnitId, const BannerConfig& config) {
  auto banner = std::make_shared<ScriptedBannerAd>(adUnitId, config, script.banner);
  banner_ = banner;
  banners_.push_back(banner);
  ++bannersCreated;
  return banner;
}

void ScriptedAdMediation::FinishShow() {
  if (auto* ad = rewarded()) ad->FinishShow();
  if (auto* ad = interstitial()) ad->FinishShow();
}

}  // namespace platform
