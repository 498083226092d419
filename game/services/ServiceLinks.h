#pragma once
// What the ads service asks of the analytics side, and the platforms the ads
// service runs on.  The analytics components fill in the links they offer;
// a link left empty is skipped (a missing readiness check counts as ready).
#include <functional>
#include <memory>
#include <string>

#include "game/services/ICDData.h"
#include "platform/IAdMediation.h"
#include "platform/IConsentPlatform.h"
#include "platform/INetworkReachability.h"

namespace game {

struct ServiceLinks {
  /// The second analytics platform has finished its start check.
  std::function<bool()> secondAnalyticsInitialized;
  /// Passes the consent result to the second analytics platform.
  std::function<void(bool)> setConsentValues;
  /// The saved cooldown rules of the highest source, given the configured rules
  /// (which it saves on the first run).
  std::function<ICDData(const ICDData&)> prioritizedIcdData;
  /// The analytics start after the ads service's initialisation; false when
  /// there is no analytics manager to start.
  std::function<bool()> initAnalytics;

  static ServiceLinks& Current();
};

/// The platforms a new ads-service object is built with.  Empty entries get
/// the local stand-ins with their default scripts.
struct ServicePlatforms {
  std::shared_ptr<platform::IAdMediation> mediation;
  std::shared_ptr<platform::IConsentPlatform> consent;
  std::shared_ptr<platform::INetworkReachability> reachability;
  /// Where the internet check sends its HEAD request.
  std::string internetCheckUrl = "https://www.example.com/";

  /// What the loader scene builds its ads service with.
  static ServicePlatforms& Current();
};

}  // namespace game
