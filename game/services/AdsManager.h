#pragma once
// The game's one ads service.  Lives for the whole run on a loader-scene object
// that survives scene loads, and answers the static show requests with result
// codes.  At most one caller waits for an ad at a time: a new successful show
// request replaces the waiting instigator and callback, and the callback runs
// once, when the ad ends, only if its instigator still exists.
//
//   auto& obj = scene.CreateGameObject("AdsManager");
//   obj.AddComponent<game::AdsManager>();              // local mediation
//   obj.AddComponent<game::AdsManager>(fakeMediation); // in tests
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "game/services/ICDData.h"
#include "game/services/UtcClock.h"
#include "platform/IAdMediation.h"

namespace game {

namespace ads {
SF_ENUM(EAdType, REWARDED = 0, INTER = 1, BANNER = 2)
SF_ENUM(EResultCode, OK = 0, NOT_LOADED = 1, ADS_FREE = 2, ON_COOLDOWN = 3, ERROR = 4)
}  // namespace ads

class AdsManager : public engine::Component {
 public:
  using EAdType = ads::EAdType;
  using EResultCode = ads::EResultCode;
  using Callback = std::function<void(bool)>;

  /// Key-value setting: 0 keeps a newly created banner hidden when it loads.
  static constexpr const char* DISPLAY_BANNER_ON_LOAD_KEY = "displayBannerOnLoad";

  /// Null: the local mediation stand-in.
  explicit AdsManager(std::shared_ptr<platform::IAdMediation> mediation = nullptr);

  /// True once the manager exists and has run its start-up step; stays true.
  static bool Ready();
  /// Interstitials off for the rest of the run; the banner hidden and kept
  /// from showing itself when a later one loads.  Rewarded videos unaffected.
  static void CancelAllAds(bool disableInters, bool disableBanners);
  /// Shows the banner when asked and allowed, else hides it; nothing before a banner exists.
  static void ToggleBanner(bool show);
  /// Checks, first failure decides: manager exists (ERROR), interstitials on
  /// (ADS_FREE), cooldown rules (ON_COOLDOWN), interstitial loaded
  /// (NOT_LOADED).  Only after OK is `onAdDismissed` called, once, with true.
  static EResultCode ShowInter(engine::GameObject* instigator, Callback onAdDismissed, std::string_view placement);
  static EResultCode ShowInter(std::string_view placement);
  /// A rewarded video, else an interstitial regardless of the switch and the
  /// cooldown rules.  False when the instigator is missing or destroyed or
  /// neither kind is loaded; then the callback is never called.  After true:
  /// rewarded video: true when the reward was earned, false when closed early
  /// or not displayed; interstitial: true when closed or not displayed.
  static bool ShowRewardedWithSubstitution(engine::GameObject* instigator, Callback callback,
                                           std::string_view placement);
  /// REWARDED: loaded.  INTER: loaded, and with `checkConditionsMet` also
  /// switched on and allowed by the cooldown rules.  BANNER: always false.
  static bool HasLoadedAd(EAdType adType, bool checkConditionsMet);

  static bool Exist() { return static_cast<bool>(instance_); }
  /// The manager's mediation platform, null without a manager.
  static platform::IAdMediation* Mediation() { return instance_ ? instance_->mediation_.get() : nullptr; }
  /// Whether the consent platform requires privacy options.
  static bool IsGDPR() { return false; }
  /// A copy of `rules` becomes the cooldown rules in force; null is ignored.
  static void UpdateICDData(const ICDData* rules);
  /// Writes the install date into the play-time record in memory.
  static void UpdateInstallDate(UtcTime date);
  static int GetCooldownBetweenInters() { return instance_ ? instance_->icd_.cooldownBetween : 0; }
  static int GetSessionCooldown() { return instance_ ? instance_->icd_.cooldownSession : 0; }

  platform::IAdMediation& mediation() const { return *mediation_; }
  /// Read at the start-up step.
  platform::AdMediationConfig mediationConfig;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  /// Where the interstitial cooldown rules go; every interstitial is allowed for now.
  virtual bool InterstitialCooldownAllows() const { return true; }

 private:
  static AdsManager* Existing();
  EResultCode TryShow(EAdType type, engine::GameObject* instigator, Callback callback, std::string_view placement);
  void OnAdEnded(bool result);

  static inline engine::Ref<AdsManager> instance_;
  std::shared_ptr<platform::IAdMediation> mediation_;
  bool ready_ = false;
  bool intersOn_ = true;
  bool canShowBanner_ = true;
  engine::Ref<engine::GameObject> instigator_;
  Callback callbackPending_;
  ICDData icd_;
};

}  // namespace game
