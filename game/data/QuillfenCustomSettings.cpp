#include "game/data/QuillfenCustomSettings.h"

namespace game {

SF_RECORD(QuillfenCustomSettings, bUseRewardeds, bUseInters, bUseBanners, bShowMediationDebugger, BannerID,
          InterstitialID, RewardedID, BannerID_IOS, InterstitialID_IOS, RewardedID_IOS, BannerBackground, appmetricaKey,
          appsFlyerID_ios, overrideAppsFlyerSdkKey, levelPlayKey, levelPlayKey_ios, useTopBannerPosition,
          displayBannersOnLoad, bSpareSwitchA, bSpareSwitchB, recordsScrambleKey)

}  // namespace game
