#pragma once
// The services layer's settings object: which ad kinds to use, the ad-unit
// ids and the platforms' keys.  Content (content/QuillfenCustomSettings.json),
// registered as a resource under its name and looked up each time it is needed.
#include <string>

#include "engine/storage/Record.h"

namespace game {

struct QuillfenCustomSettings {
  /// The install-attribution platform's developer key when `overrideAppsFlyerSdkKey` is empty.
  static constexpr const char* APPSFLYER_SDK_KEY = "qF7rT2mX9vLp4sKw8nB3dZ";

  bool bUseRewardeds = true;
  bool bUseInters = true;
  bool bUseBanners = true;
  bool bShowMediationDebugger = false;
  std::string BannerID;
  std::string InterstitialID;
  std::string RewardedID;
  std::string BannerID_IOS;
  std::string InterstitialID_IOS;
  std::string RewardedID_IOS;
  std::string BannerBackground = "#000000FF";
  std::string appmetricaKey;
  std::string appsFlyerID_ios;
  std::string overrideAppsFlyerSdkKey;
  std::string levelPlayKey;
  std::string levelPlayKey_ios;
  bool useTopBannerPosition = false;
  bool displayBannersOnLoad = true;
  bool bSpareSwitchA = false;
  bool bSpareSwitchB = false;
  /// The scrambling key of the services' stored records; empty: the built-in one.
  /// Records written under another key read as none.
  std::string recordsScrambleKey = "qvmz";

  void Set(const QuillfenCustomSettings& other) { *this = other; }
};
SF_DECLARE_RECORD(QuillfenCustomSettings)

}  // namespace game
