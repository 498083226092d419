#pragma once
// The game's one ads service.  Lives for the whole run on a loader-scene
// object that survives scene loads, together with the mediation wrapper
// (LevelPlayComp), the terms-and-consent flow and the play clock.  At start it
// runs the consent flow, then passes the consent on, applies the cooldown
// rules, starts the mediation and reports ready.  Afterwards it answers the
// static show requests with result codes.  At most one caller waits for an ad:
// a new successful show request replaces the waiting instigator and callback,
// which are copied and cleared before the callback runs, once, when the ad
// ends, and only if the instigator still exists.
//
//   game::AdsManager::AddTo(scene.CreateGameObject("AdsManager"), platforms);
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/event/Event.h"
#include "game/services/ICDData.h"
#include "game/data/QuillfenCustomSettings.h"
#include "game/services/ServiceLinks.h"
#include "game/services/UtcClock.h"
#include "platform/IAdMediation.h"
#include "platform/INetworkReachability.h"

namespace game {

namespace ads {
SF_ENUM(EAdType, REWARDED = 0, INTER = 1, BANNER = 2)
SF_ENUM(EResultCode, OK = 0, NOT_LOADED = 1, ADS_FREE = 2, ON_COOLDOWN = 3, ERROR = 4)
}  // namespace ads

class LevelPlayComp;
class PlaytimeDataSaver;
class TermsAndPrivacyPolicyFlow;

/// The record of one ad show, for analytics.
struct AdInfo {
  std::string Placement;
  ads::EAdType AdType = ads::EAdType::REWARDED;
  bool HasInternet = true;
  /// "available", "not_available", "watched" or "canceled".
  std::string Availability;
};

class AdsManager : public engine::Component {
 public:
  using EAdType = ads::EAdType;
  using EResultCode = ads::EResultCode;
  using Callback = std::function<void(bool)>;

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
  /// The instance; when missing, an error line and a new "AdsManager" object
  /// with the service's components (no consent flow, so it never turns ready).
  static AdsManager& Instance();
  static void Destroy(bool immediate);
  static bool Ready();
  /// The settings object, looked up by name each time; defaults when missing.
  static QuillfenCustomSettings LoadQuillfenCustomSettings();

  /// Interstitials off for the rest of the run; the banner hidden and kept
  /// from showing itself when a later one loads.  Rewarded videos unaffected.
  static void CancelAllAds(bool disableInters, bool disableBanners);
  /// Shows the banner when asked and allowed, else hides it; nothing before a banner exists.
  static void ToggleBanner(bool show);
  static bool CanShowBanner();

  static EResultCode ShowRewarded(engine::GameObject* instigator, Callback callback, std::string_view placement);
  /// Checks, first failure decides: manager exists (ERROR), interstitials on
  /// (ADS_FREE), cooldown rules (ON_COOLDOWN), interstitial loaded
  /// (NOT_LOADED).  Only after OK is `onAdDismissed` called, once, with true.
  static EResultCode ShowInter(engine::GameObject* instigator, Callback onAdDismissed, std::string_view placement);
  static EResultCode ShowInter(std::string_view placement);
  /// Without the switch and the cooldown rules.
  static EResultCode ShowInterForced(engine::GameObject* instigator, Callback onAdDismissed,
                                     std::string_view placement);
  /// A rewarded video, else an interstitial under `placement` + "_i" regardless
  /// of the switch and the cooldown rules.  False when the instigator is
  /// missing or destroyed or neither kind is loaded; then the callback is
  /// never called.
  static bool ShowRewardedWithSubstitution(engine::GameObject* instigator, Callback callback,
                                           std::string_view placement);
  /// The mirror: ShowInter, and on NOT_LOADED ShowRewarded under `placement` + "_r".
  static bool ShowInterWithSubstitution(engine::GameObject* instigator, Callback callback,
                                        std::string_view placement);
  /// REWARDED: loaded.  INTER: loaded, and with `checkConditionsMet` also
  /// switched on and allowed by the cooldown rules.  BANNER: always false.
  static bool HasLoadedAd(EAdType adType, bool checkConditionsMet);

  /// Seconds until an interstitial may show, for display; -1 without a manager.
  static float CooldownLeft();
  static int GetCooldownBetweenInters();
  static int GetSessionCooldown();
  static void RestartInterstitialCooldown();
  static void UpdateInstallDate(UtcTime date);
  static void UpdateICDData(const ICDData* data);
  static void SetTutorialComplete(bool complete);
  /// The mediation platform of the manager's wrapper; null without either.
  static platform::IAdMediation* Mediation();
  /// Whether the device reports a network now (true without a manager).
  static bool IsNetworkReachable();
  /// Whether the consent platform requires a privacy-options entry.
  static bool IsGDPR();
  /// Shows the consent platform's privacy-options form (once ready).
  static void ShowCMPFlow();

  static inline engine::Event<> e_onAdsManagerInitialized;
  static inline engine::Event<EAdType> e_onNewAdLoaded;
  static inline engine::Event<platform::AdInfo, platform::AdError, EAdType, std::string> e_onAdDisplayError;
  static inline engine::Event<AdInfo> e_onAdAvailable;
  static inline engine::Event<AdInfo> e_onAdStarted;
  static inline engine::Event<AdInfo> e_onAdShown;
  static inline engine::Event<> e_onBannerShown;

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
  static AdsManager* Existing();
  void OnTermsFlowAcceptedEvent(bool hasConsent);
  void Initialize();
  EResultCode Show(EAdType type, engine::GameObject* instigator, Callback callback, std::string_view placement);
  void OnFinishAds(bool finished);
  void OnInterDismissed();
  void OnDisplayAdError(const platform::AdInfo& info, const platform::AdError& error, EAdType type);
  /// The pending instigator and callback, cleared; the callback only when the instigator lives.
  Callback TakePendingCallback(bool warnWhenGone);
  engine::Routine InternetCheck();

  /// The one manager, bound in the scene containers when it was created.
  static AdsManager* Bound();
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
