#include "game/services/LevelPlayComp.h"

#include <exception>

#include "engine/log/Debug.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/ScriptedAdMediation.h"

namespace game {

// Not a plain query: a true answer clears the flag, so the caller has to follow it with a request.
// With a delay of 60, 7 s after the last request it is true only if the flag is set, and at 61 s
// either way.
bool AdLoadData::NeedAskForNewAd(double delay) {
  // Nothing was requested yet, so there is nothing to repeat; the first load comes from
  // OnInitSuccess.
  if (lastRequestTime == UtcTime{}) return false;
  double seconds = SecondsBetween(lastRequestTime, UtcNow());
  if (seconds > 5 && (seconds > delay || receivedAdLoadResultEvent)) {
    receivedAdLoadResultEvent = false;
    return true;
  }
  return false;
}

LevelPlayComp::LevelPlayComp(std::shared_ptr<platform::IAdMediation> mediation)
    : mediation_(mediation ? std::move(mediation) : std::make_shared<platform::ScriptedAdMediation>()) {}

void LevelPlayComp::DebugLine(const std::string& text) const {
  if (m_debugLogsOn) engine::Debug::Log(text);
}

void LevelPlayComp::Init(const QuillfenCustomSettings& settings) {
  // Stored before the platform starts, because OnInitSuccess dereferences the settings without a
  // check.
  m_customSettings = settings;
  if (m_debugLogsOn && m_debugTestSuiteOn) mediation_->SetMetaData("is_test_suite", "enable");
  // Subscribed ahead of TryInit, so an answer given within the platform's Init call is not missed.
  mediation_->onInitSuccess.Subscribe(*this, [this] { OnInitSuccess(); });
  mediation_->onInitFailed.Subscribe(*this, [this](const platform::AdError& error) { OnInitFailed(error); });
  mediation_->onImpressionData.Subscribe(*this, [this](const platform::ImpressionData& data) {
    DebugLine("[Quillfen] I got ImpressionDataReadyEvent allData: " + data.ToString());
  });
  mediation_->SetAdaptersDebug(m_debugLogsOn);
  m_rewardedLoadData = AdLoadData{EAdType::REWARDED};
  m_interLoadData = AdLoadData{EAdType::INTER};
  // Stopping the old routine keeps a second Init from leaving two checks running side by side.
  m_adloadCheckRoutine.Stop();
  m_adloadCheckRoutine = StartRoutine(LoadCheckRoutine());
  TryInit();
  m_allSetUp = true;
  if (m_debugLogsOn) {
    DebugLine("[Quillfen] Trying to call validate integration");
    mediation_->ValidateIntegration();
  }
}

void LevelPlayComp::OnEnable() {
  // Init starts the check itself, so enabling the component before that has nothing to restart.
  if (!m_allSetUp) return;
  m_adloadCheckRoutine.Stop();
  m_adloadCheckRoutine = StartRoutine(LoadCheckRoutine());
}

void LevelPlayComp::Update() {
  // A standard exception from the platform ends in the log, and the next frame's update calls it
  // again.
  try {
    mediation_->Update();
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("[Quillfen] Ads mediation update failed: {0}", e.what()));
  }
}

void LevelPlayComp::TryInit() {
  DebugLine("[Quillfen] Try to init");
  mediation_->Init(m_customSettings ? m_customSettings->levelPlayKey : std::string());
}

void LevelPlayComp::OnInitSuccess() {
  DebugLine("[Quillfen] I got SdkInitializationCompletedEvent");
  if (m_debugLogsOn && m_debugTestSuiteOn) mediation_->LaunchTestSuite();
  const QuillfenCustomSettings& settings = *m_customSettings;
  m_interstitialAd = mediation_->CreateInterstitialAd(settings.InterstitialID);
  m_rewardedAd = mediation_->CreateRewardedAd(settings.RewardedID);
  SubscribeRewarded();
  SubscribeInter();
  if (settings.bUseInters) LoadInter();
  if (settings.bUseRewardeds) LoadRewarded();
  if (settings.bUseBanners) FirstBannerLoad();
  analytics_->CustomEvent("LevelPlayInit", {{"init_success", nullptr}}, false);
}

void LevelPlayComp::OnInitFailed(const platform::AdError& error) {
  engine::Debug::LogError(
      engine::Format("[Quillfen] I got SdkInitializationFailedEvent {0}: {1}", error.code, error.message));
  if (!m_sdkFailedToInitSent) {
    m_sdkFailedToInitSent = true;
    analytics_->CustomEvent("LevelPlayInit", {{"init_failed", error.message}}, false);
  }
  StartRoutine(RetryInit());
}

engine::Routine LevelPlayComp::RetryInit() {
  // Real time, so a time scale of 0, as FacebookManager sets while the game is hidden, does not
  // hold up the retry. Another failure comes back through OnInitFailed and starts a new wait.
  co_await engine::WaitForSecondsRealtime{m_delayBetweenInitAttempts};
  TryInit();
}

engine::Routine LevelPlayComp::LoadCheckRoutine() {
  while (true) {
    // The wait comes first, so the first check runs one interval after the start.
    co_await engine::WaitForSecondsRealtime{m_delayBetweenAdLoadStatusCheck};
    CheckLoads();
  }
}

void LevelPlayComp::CheckLoads() {
  if (!m_customSettings) return;
  // NeedAskForNewAd has to stand last, since it clears the flag when it says yes: asked while the
  // ad is ready, it would use up the noted answer without any load following.
  if (m_customSettings->bUseRewardeds && m_rewardedAd && !m_rewardedAd->IsReady() &&
      m_rewardedLoadData.NeedAskForNewAd(m_delayBetweenAdLoadAttempts))
    LoadRewarded();
  if (m_customSettings->bUseInters && m_interstitialAd && !m_interstitialAd->IsReady() &&
      m_interLoadData.NeedAskForNewAd(m_delayBetweenAdLoadAttempts))
    LoadInter();
}

void LevelPlayComp::LoadRewarded() {
  if (!m_rewardedAd) return;
  // Stamped before Load, so the spacing counts from the request even if the answer arrives within
  // the call.
  m_rewardedLoadData.lastRequestTime = UtcNow();
  m_rewardedAd->Load();
  DebugLine("[Quillfen] LoadRewarded was called");
}

void LevelPlayComp::LoadInter() {
  if (!m_interstitialAd) return;
  m_interLoadData.lastRequestTime = UtcNow();
  m_interstitialAd->Load();
  DebugLine("[Quillfen] LoadInter was called");
}

void LevelPlayComp::SubscribeRewarded() {
  auto& ad = *m_rewardedAd;
  auto line = [this](const char* word, const std::string& detail) {
    DebugLine(engine::Format("[Quillfen] {0} received: {1}", word, detail));
  };
  ad.onRewarded.Subscribe(*this, [this, line](const platform::AdInfo& info) {
    line("Rewarded_OnAdRewarded", info.ToString());
    // This sends true and the close handler sends false, so listeners can get both for a single
    // video.
    e_onFinishAds.Invoke(true);
  });
  ad.onLoaded.Subscribe(*this, [this, line](const platform::AdInfo& info) {
    line("Rewarded_OnAdLoaded", info.ToString());
    e_onAdLoaded.Invoke(EAdType::REWARDED);
  });
  ad.onLoadFailed.Subscribe(*this, [this](const platform::AdError& error) {
    DebugLine(engine::Format("[Quillfen] Rewarded_OnAdLoadFailed received: {0} {1}", error.code, error.message));
    // For NO_FILL_RETRY_CODE the flag is left as it was; if unset, the next request waits for more
    // than m_delayBetweenAdLoadAttempts. Other codes allow one at the first check more than 5 s
    // after the request.
    if (error.code != NO_FILL_RETRY_CODE) m_rewardedLoadData.receivedAdLoadResultEvent = true;
  });
  ad.onDisplayFailed.Subscribe(*this, [this](const platform::AdInfo& info, const platform::AdError& error) {
    DebugLine("[Quillfen] Rewarded_OnAdDisplayFailed received: " + error.message);
    e_onDisplayAdError.Invoke(info, error, EAdType::REWARDED);
    e_onFinishAds.Invoke(false);
    m_rewardedLoadData.receivedAdLoadResultEvent = true;
    CheckLoads();
  });
  ad.onClosed.Subscribe(*this, [this, line](const platform::AdInfo& info) {
    line("Rewarded_OnAdClosed", info.ToString());
    e_onFinishAds.Invoke(false);
    // The shown ad is used up, which counts as an answer: CheckLoads can ask for the next one
    // right away if the last request is more than 5 s old and the ad no longer reports ready.
    m_rewardedLoadData.receivedAdLoadResultEvent = true;
    CheckLoads();
  });
  ad.onDisplayed.Subscribe(*this, [line](const platform::AdInfo& info) { line("Rewarded_OnAdDisplayed", info.ToString()); });
}

void LevelPlayComp::SubscribeInter() {
  auto& ad = *m_interstitialAd;
  auto line = [this](const char* word, const std::string& detail) {
    DebugLine(engine::Format("[Quillfen] {0} received: {1}", word, detail));
  };
  ad.onLoaded.Subscribe(*this, [this, line](const platform::AdInfo& info) {
    line("Interstitial_OnAdReadyEvent", info.ToString());
    e_onAdLoaded.Invoke(EAdType::INTER);
  });
  ad.onLoadFailed.Subscribe(*this, [this](const platform::AdError& error) {
    DebugLine(engine::Format("[Quillfen] Interstitial_OnAdLoadFailed received: {0} {1}", error.code, error.message));
    if (error.code != NO_FILL_RETRY_CODE) m_interLoadData.receivedAdLoadResultEvent = true;
  });
  ad.onDisplayFailed.Subscribe(*this, [this](const platform::AdInfo& info, const platform::AdError& error) {
    DebugLine("[Quillfen] Interstitial_OnAdDisplayFailedEvent received: " + error.message);
    e_onDisplayAdError.Invoke(info, error, EAdType::INTER);
    // A failed display is also reported as dismissed, so a listener waiting for the interstitial
    // to end is told in this case too.
    e_onInterDismissed.Invoke();
    // No CheckLoads follows here, unlike on closing; the timed check picks the flag up on its next
    // round.
    m_interLoadData.receivedAdLoadResultEvent = true;
  });
  ad.onClosed.Subscribe(*this, [this, line](const platform::AdInfo& info) {
    line("Interstitial_OnAdClosedEvent", info.ToString());
    e_onInterDismissed.Invoke();
    m_interLoadData.receivedAdLoadResultEvent = true;
    CheckLoads();
  });
  ad.onDisplayed.Subscribe(*this,
                           [line](const platform::AdInfo& info) { line("Interstitial_OnAdDisplayed", info.ToString()); });
}

void LevelPlayComp::FirstBannerLoad() {
  const QuillfenCustomSettings& settings = *m_customSettings;
  bool storedDisplay = engine::Prefs::GetInt(AdsManager::DISPLAY_BANNER_ON_LOAD_KEY, 1) != 0;
  platform::BannerConfig config;
  config.width = -1;
  config.topPosition = settings.useTopBannerPosition;
  // The settings and the stored choice must both allow it. A missing key reads as 1, so until a
  // choice is stored the settings decide alone.
  config.displayOnLoad = settings.displayBannersOnLoad && storedDisplay;
  config.respectSafeArea = settings.useTopBannerPosition;
  m_bannerAd = mediation_->CreateBannerAd(settings.BannerID, config);
  m_bannerAd->onLoaded.Subscribe(*this, [this](const platform::AdInfo& info) {
    DebugLine("[Quillfen] I got BannerOnAdLoadedEvent With AdInfo " + info.ToString());
    m_isBannerLoadedOnce = true;
    e_onBannerAdLoaded.Invoke(info);
  });
  m_bannerAd->onLoadFailed.Subscribe(*this, [this](const platform::AdError& error) {
    DebugLine(engine::Format("[Quillfen] I got BannerOnAdLoadFailedEvent With AdInfo {0} {1}", error.code,
                             error.message));
    // Once a banner has loaded, later failures keep the object; before that it is dropped and a
    // new one is created after 5 s.
    if (m_isBannerLoadedOnce) return;
    m_bannerAd.reset();
    engine::Debug::Log("[Quillfen] I try to load banner again");
    // The component is passed as a parameter, not captured: a coroutine copies its parameters into
    // its frame, while captures would vanish with the temporary lambda at the first wait.
    StartRoutine([](LevelPlayComp* self) -> engine::Routine {
      co_await engine::WaitForSeconds{5};
      self->FirstBannerLoad();
    }(this));
  });
  m_bannerAd->Load();
}

bool LevelPlayComp::IsReady(EAdType type) const {
  bool ready = false;
  switch (type) {
    case EAdType::REWARDED:
      if (!m_rewardedAd) {
        engine::Debug::LogError("[Quillfen] Hold on! m_rewardedAd is NULL");
        return false;
      }
      ready = m_rewardedAd->IsReady();
      break;
    case EAdType::INTER:
      if (!m_interstitialAd) {
        engine::Debug::LogError("[Quillfen] Hold on! m_interstitialAd is NULL");
        return false;
      }
      ready = m_interstitialAd->IsReady();
      break;
    case EAdType::BANNER:
      // Banners have no ready state here; HasBanner tells whether one exists.
      return false;
  }
  DebugLine(engine::Format("[Quillfen] IsAdReady for {0}: {1}", engine::EnumName(type), ready));
  return ready;
}

// Without a ready ad this does nothing and raises no event, so a caller that waits for an outcome
// has to ask IsReady first.
void LevelPlayComp::ShowRewarded() {
  if (m_rewardedAd && m_rewardedAd->IsReady()) m_rewardedAd->Show();
}

void LevelPlayComp::ShowInter() {
  if (m_interstitialAd && m_interstitialAd->IsReady()) m_interstitialAd->Show();
}

void LevelPlayComp::ToggleBanner(bool show) {
  // Without a banner, as before the first creation or while a retry is pending, the request is
  // dropped and not remembered.
  if (!m_bannerAd) return;
  if (show)
    m_bannerAd->Show();
  else
    m_bannerAd->Hide();
}

}  // namespace game
