#pragma once
// The mediation wrapper: starts the ad-mediation platform (a new attempt 10 s
// after each failure), keeps a rewarded video and an interstitial loaded by a
// check every 5 s, creates the banner, shows ads on request and turns the
// platform's notifications into five events for the ads manager.
#include <memory>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "game/services/AdsManager.h"
#include "game/data/QuillfenCustomSettings.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/UtcClock.h"
#include "platform/IAdMediation.h"

namespace game {

/// Load bookkeeping of one ad kind.
struct AdLoadData {
  ads::EAdType type = ads::EAdType::REWARDED;
  /// Default: never asked.
  UtcTime lastRequestTime{};
  /// The last load ended without a usable ad, or the ad was used up.
  bool receivedAdLoadResultEvent = false;

  /// Asks again more than 5 s after the last request when it was answered,
  /// and more than `delay` seconds after it when it was not.
  bool NeedAskForNewAd(double delay);
};

class LevelPlayComp : public engine::Component {
 public:
  using EAdType = ads::EAdType;
  /// The load failure that does not count as an answer.
  static constexpr int NO_FILL_RETRY_CODE = 627;

  /// Null: the local stand-in with its default script.
  explicit LevelPlayComp(std::shared_ptr<platform::IAdMediation> mediation = nullptr);

  void Init(const QuillfenCustomSettings& settings);
  bool IsReady(EAdType type) const;
  void ShowRewarded();
  void ShowInter();
  void ToggleBanner(bool show);
  bool HasBanner() const { return m_bannerAd != nullptr; }

  platform::IAdMediation& mediation() const { return *mediation_; }

  engine::Event<bool> e_onFinishAds;
  engine::Event<platform::AdInfo, platform::AdError, EAdType> e_onDisplayAdError;
  engine::Event<> e_onInterDismissed;
  engine::Event<EAdType> e_onAdLoaded;
  engine::Event<platform::AdInfo> e_onBannerAdLoaded;

  // Set by the template that builds the object.
  bool m_debugLogsOn = false;
  bool m_debugTestSuiteOn = false;
  float m_delayBetweenInitAttempts = 10;
  float m_delayBetweenAdLoadAttempts = 60;
  float m_delayBetweenAdLoadStatusCheck = 5;

  const AdLoadData& rewardedLoadData() const { return m_rewardedLoadData; }
  const AdLoadData& interLoadData() const { return m_interLoadData; }

  void Inject(engine::Container& c) override { analytics_ = c.Resolve<AnalyticsManager>(); }
  void OnEnable() override;
  void Update() override;

 private:
  void TryInit();
  void OnInitSuccess();
  void OnInitFailed(const platform::AdError& error);
  engine::Routine RetryInit();
  engine::Routine LoadCheckRoutine();
  void CheckLoads();
  void LoadRewarded();
  void LoadInter();
  void FirstBannerLoad();
  void SubscribeRewarded();
  void SubscribeInter();
  void DebugLine(const std::string& text) const;

  std::shared_ptr<platform::IAdMediation> mediation_;
  std::optional<QuillfenCustomSettings> m_customSettings;
  bool m_isBannerLoadedOnce = false;
  bool m_sdkFailedToInitSent = false;
  bool m_allSetUp = false;
  std::shared_ptr<platform::FullscreenAd> m_rewardedAd;
  std::shared_ptr<platform::FullscreenAd> m_interstitialAd;
  std::shared_ptr<platform::BannerAd> m_bannerAd;
  AdLoadData m_rewardedLoadData;
  AdLoadData m_interLoadData;
  engine::RoutineHandle m_adloadCheckRoutine;
  AnalyticsRef analytics_;
};

}  // namespace game
