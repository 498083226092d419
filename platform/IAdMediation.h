#pragma once
// The ad-mediation platform: keeps a rewarded video and an interstitial loaded,
// shows them on request and reports how each one ended.  Notifications arrive
// on the main thread, never from inside a Show call.
#include <string>

#include "engine/event/Event.h"
#include "platform/ImpressionData.h"

namespace platform {

struct AdMediationConfig {
  std::string appKey;
  bool useRewardeds = true;
  bool useInters = true;
  bool useBanners = true;
};

struct BannerConfig {
  bool topPosition = false;
  /// Show the banner as soon as it has loaded.
  bool displayOnLoad = true;
};

class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  /// Starts the platform; ads begin loading afterwards.
  virtual void Init(const AdMediationConfig& config) = 0;
  /// Called by the owner once per frame on the main thread.
  virtual void Update() {}

  virtual bool IsRewardedReady() const = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowRewarded() = 0;
  virtual void ShowInterstitial() = 0;

  virtual void CreateBanner(const BannerConfig& config) = 0;
  virtual bool HasBanner() const = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerVisible() const = 0;

  // A rewarded video watched to the end reports onRewardedEarned, then
  // onRewardedClosed; one closed early reports only onRewardedClosed.
  engine::Event<> onRewardedEarned;
  engine::Event<> onRewardedClosed;
  engine::Event<std::string> onRewardedDisplayFailed;
  engine::Event<> onInterstitialClosed;
  engine::Event<std::string> onInterstitialDisplayFailed;
  /// Each ad that is displayed, with its revenue where known.
  engine::Event<const ImpressionData&> onImpressionDataReady;
};

}  // namespace platform
