#pragma once
// The ads service as the game sees it.  The ads manager answers it; where no
// manager is bound, components get the null service, which shows nothing,
// answers as "no ads" and logs "[Quillfen] Ads Manager doesn't exist!" the
// first time it is asked (once per engine).  The ad events are the service's
// own: a listener subscribes to the service it was given.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"
#include "engine/event/Event.h"
#include "game/services/UtcClock.h"
#include "platform/IAdMediation.h"

namespace engine {
class GameObject;
}

namespace game {

namespace ads {
SF_ENUM(EAdType, REWARDED = 0, INTER = 1, BANNER = 2)
SF_ENUM(EResultCode, OK = 0, NOT_LOADED = 1, ADS_FREE = 2, ON_COOLDOWN = 3, ERROR = 4)
}  // namespace ads

struct ICDData;

/// The record of one ad show, for analytics.
struct AdInfo {
  std::string Placement;
  ads::EAdType AdType = ads::EAdType::REWARDED;
  bool HasInternet = true;
  /// "available", "not_available", "watched" or "canceled".
  std::string Availability;
};

class AdsService {
 public:
  using EAdType = ads::EAdType;
  using EResultCode = ads::EResultCode;
  using Callback = std::function<void(bool)>;

  virtual ~AdsService() = default;

  /// The stand-in for when no ads manager is bound; one per engine.
  static AdsService& Null();

  /// False only for the null service.
  virtual bool Exists() const { return true; }
  virtual bool Ready() const = 0;

  /// Interstitials off for the rest of the run; the banner hidden and kept
  /// from showing itself when a later one loads.  Rewarded videos unaffected.
  virtual void CancelAllAds(bool disableInters, bool disableBanners) = 0;
  /// Shows the banner when asked and allowed, else hides it; nothing before a banner exists.
  virtual void ToggleBanner(bool show) = 0;
  virtual bool CanShowBanner() const = 0;

  virtual EResultCode ShowRewarded(engine::GameObject* instigator, Callback callback, std::string_view placement) = 0;
  /// Checks, first failure decides: a manager (ERROR), interstitials on
  /// (ADS_FREE), cooldown rules (ON_COOLDOWN), interstitial loaded
  /// (NOT_LOADED).  Only after OK is `onAdDismissed` called, once, with true.
  virtual EResultCode ShowInter(engine::GameObject* instigator, Callback onAdDismissed,
                                std::string_view placement) = 0;
  EResultCode ShowInter(std::string_view placement) { return ShowInter(nullptr, nullptr, placement); }
  /// Without the switch and the cooldown rules.
  virtual EResultCode ShowInterForced(engine::GameObject* instigator, Callback onAdDismissed,
                                      std::string_view placement) = 0;
  /// A rewarded video, else an interstitial under `placement` + "_i" regardless
  /// of the switch and the cooldown rules.  False when the instigator is
  /// missing or destroyed or neither kind is loaded; then the callback is
  /// never called.
  bool ShowRewardedWithSubstitution(engine::GameObject* instigator, Callback callback, std::string_view placement);
  /// The mirror: ShowInter, and on NOT_LOADED ShowRewarded under `placement` + "_r".
  bool ShowInterWithSubstitution(engine::GameObject* instigator, Callback callback, std::string_view placement);
  /// REWARDED: loaded.  INTER: loaded, and with `checkConditionsMet` also
  /// switched on and allowed by the cooldown rules.  BANNER: always false.
  virtual bool HasLoadedAd(EAdType adType, bool checkConditionsMet) const = 0;

  /// Seconds until an interstitial may show, for display; -1 without a manager.
  virtual float CooldownLeft() const = 0;
  virtual int GetCooldownBetweenInters() const = 0;
  virtual int GetSessionCooldown() const = 0;
  virtual void RestartInterstitialCooldown() = 0;
  virtual void UpdateInstallDate(UtcTime date) = 0;
  virtual void UpdateICDData(const ICDData* data) = 0;
  virtual void SetTutorialComplete(bool complete) = 0;
  /// The mediation platform of the manager's wrapper; null without either.
  virtual platform::IAdMediation* Mediation() const = 0;
  /// Whether the device reports a network now (true without a manager).
  virtual bool IsNetworkReachable() const = 0;
  /// Whether the consent platform requires a privacy-options entry.
  virtual bool IsGDPR() = 0;
  /// Shows the consent platform's privacy-options form (once ready).
  virtual void ShowCMPFlow() = 0;

  engine::Event<> e_onAdsManagerInitialized;
  engine::Event<EAdType> e_onNewAdLoaded;
  engine::Event<platform::AdInfo, platform::AdError, EAdType, std::string> e_onAdDisplayError;
  engine::Event<AdInfo> e_onAdAvailable;
  engine::Event<AdInfo> e_onAdStarted;
  engine::Event<AdInfo> e_onAdShown;
  engine::Event<> e_onBannerShown;
};

}  // namespace game
