#pragma once
// The game's one ads service.  Lives for the whole run on a loader-scene
// object that survives scene loads, together with the mediation wrapper
// (LevelPlayComp), the terms-and-consent flow and the play clock.  At start it
// runs the consent flow, then passes the consent on, applies the cooldown
// rules, starts the mediation and reports ready.  Afterwards it answers, with
// result codes, the show requests of the components it is injected into.  At
// most one caller waits for an ad: a new successful show request replaces the
// waiting instigator and callback, which are copied and cleared before the
// callback runs, once, when the ad ends, and only if the instigator still
// exists.
//
//   game::AdsManager::AddTo(scene.CreateGameObject("AdsManager"), platforms);
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "game/services/AdsService.h"
#include "game/services/ICDData.h"
#include "game/data/QuillfenCustomSettings.h"
#include "game/services/ServiceLinks.h"
#include "game/services/ServiceRef.h"
#include "game/services/UtcClock.h"
#include "platform/IAdMediation.h"
#include "platform/INetworkReachability.h"

namespace game {

class LevelPlayComp;
class PlaytimeDataSaver;
class TermsAndPrivacyPolicyFlow;

class AdsManager : public engine::Component, public AdsService, public engine::ServiceProvider {
 public:
  static constexpr const char* SETTINGS_FILE_NAME = "QuillfenCustomSettings";
  /// Key-value setting: 0 keeps a newly created banner hidden when it loads.
  static constexpr const char* DISPLAY_BANNER_ON_LOAD_KEY = "displayBannerOnLoad";
  /// Time-out of the internet check's HEAD request.
  static constexpr double INTERNET_CHECK_TIMEOUT = 3.0;

  explicit AdsManager(std::shared_ptr<platform::INetworkReachability> reachability = nullptr,
                      std::string internetCheckUrl = ServicePlatforms{}.internetCheckUrl);

  /// Adds the whole service to `obj`: the mediation wrapper, the consent
  /// flow, the play clock and the ads manager, in that order.
  static AdsManager& AddTo(engine::GameObject& obj, const ServicePlatforms& platforms);

  static bool Exist();
  /// The bound manager, else the null service; no manager is made here.
  static AdsService& Instance();
  static void Destroy(bool immediate);
  /// The settings object, looked up by name each time; defaults when missing.
  static QuillfenCustomSettings LoadQuillfenCustomSettings();

  bool Ready() const override { return m_ready; }
  void CancelAllAds(bool disableInters, bool disableBanners) override;
  void ToggleBanner(bool show) override;
  bool CanShowBanner() const override { return m_canShowBanner; }
  EResultCode ShowRewarded(engine::GameObject* instigator, Callback callback, std::string_view placement) override;
  EResultCode ShowInter(engine::GameObject* instigator, Callback onAdDismissed, std::string_view placement) override;
  using AdsService::ShowInter;
  EResultCode ShowInterForced(engine::GameObject* instigator, Callback onAdDismissed,
                              std::string_view placement) override;
  bool HasLoadedAd(EAdType adType, bool checkConditionsMet) const override;
  float CooldownLeft() const override;
  int GetCooldownBetweenInters() const override { return m_icd.cooldownBetween; }
  int GetSessionCooldown() const override { return m_icd.cooldownSession; }
  void RestartInterstitialCooldown() override;
  void UpdateInstallDate(UtcTime date) override;
  void UpdateICDData(const ICDData* data) override;
  void SetTutorialComplete(bool complete) override;
  platform::IAdMediation* Mediation() const override;
  bool IsNetworkReachable() const override { return reachability_->IsReachable(); }
  bool IsGDPR() override;
  void ShowCMPFlow() override;

  // Set by the template that builds the object.
  bool m_initializeOnStart = true;
  bool m_debugLogsOn = false;
  /// The local cooldown rules.
  ICDData m_icd;

  const ICDData& icd() const { return m_icd; }
  bool hasInternet() const { return m_hasInternet; }
  LevelPlayComp* levelPlayComp() const;
  PlaytimeDataSaver* playtimeDataSaver() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ProvideTo(engine::Container& container) override;
  /// The play clock's time now; 0 without the clock.
  float ClockNow() const;
  void OnTermsFlowAcceptedEvent(bool hasConsent);
  void Initialize();
  EResultCode Show(EAdType type, engine::GameObject* instigator, Callback callback, std::string_view placement);
  void OnFinishAds(bool finished);
  void OnInterDismissed();
  void OnDisplayAdError(const platform::AdInfo& info, const platform::AdError& error, EAdType type);
  /// The pending instigator and callback, cleared; the callback only when the instigator lives.
  Callback TakePendingCallback(bool warnWhenGone);
  engine::Routine InternetCheck();

  std::shared_ptr<platform::INetworkReachability> reachability_;
  std::string internetCheckUrl_;
  bool m_canShowBanner = true;
  bool m_intersOn = true;
  bool m_hasInternet = true;
  bool m_ready = false;
  bool termsAnswered_ = false;
  engine::Ref<TermsAndPrivacyPolicyFlow> m_termsFlow;
  engine::Ref<LevelPlayComp> m_levelPlayComp;
  engine::Ref<PlaytimeDataSaver> m_playtimeDataSaver;
  std::optional<AdInfo> m_currentAdInfo;
  float m_lastVideoAdShown = 0;
  engine::Ref<engine::GameObject> m_adsInstigatorObj;
  Callback m_callbackPending;
};

}  // namespace game
