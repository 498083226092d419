#pragma once
// The ad-mediation platform: a start with the app key, a consent flag,
// rewarded-video, interstitial and banner ad objects with load and show, and
// their notifications.  Every notification arrives on the main thread, from
// the platform's Update, never from inside the call that caused it.
#include <memory>
#include <string>

#include "engine/event/Event.h"
#include "platform/ImpressionData.h"

namespace platform {

struct AdError {
  int code = 0;
  std::string message;
};

/// What the platform tells about one ad (for logs and analytics).
struct AdInfo {
  std::string adUnitId;
  std::string network;
  std::string ToString() const { return "adUnitId: " + adUnitId + ", network: " + network; }
};

/// A rewarded video or an interstitial.
class FullscreenAd {
 public:
  virtual ~FullscreenAd() = default;
  virtual void Load() = 0;
  virtual bool IsReady() const = 0;
  /// Uses the loaded ad up; its end comes as closed (after rewarded, for a
  /// watched video) or display failed.
  virtual void Show() = 0;

  engine::Event<AdInfo> onLoaded;
  engine::Event<AdError> onLoadFailed;
  engine::Event<AdInfo> onDisplayed;
  engine::Event<AdInfo, AdError> onDisplayFailed;
  engine::Event<AdInfo> onRewarded;  // rewarded videos only
  engine::Event<AdInfo> onClosed;
};

struct BannerConfig {
  /// -1: the platform's full-width adaptive banner.
  int width = -1;
  bool topPosition = false;
  bool displayOnLoad = true;
  bool respectSafeArea = false;
};

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;

  engine::Event<AdInfo> onLoaded;
  engine::Event<AdError> onLoadFailed;
};

class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  /// Whether the user agreed to personalised ads; set before Init.
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void SetMetaData(const std::string& /*key*/, const std::string& /*value*/) {}
  virtual void SetAdaptersDebug(bool /*on*/) {}
  virtual void ValidateIntegration() {}
  virtual void LaunchTestSuite() {}

  /// One start attempt; answered by onInitSuccess or onInitFailed.
  virtual void Init(const std::string& appKey) = 0;
  /// Called by the owner once per frame on the main thread.
  virtual void Update() {}

  virtual std::shared_ptr<FullscreenAd> CreateRewardedAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<FullscreenAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<BannerAd> CreateBannerAd(const std::string& adUnitId, const BannerConfig& config) = 0;

  engine::Event<> onInitSuccess;
  engine::Event<AdError> onInitFailed;
  /// Each rewarded video or interstitial displayed, with its revenue where known.
  engine::Event<ImpressionData> onImpressionData;
};

}  // namespace platform
