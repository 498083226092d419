#pragma once
// The install-attribution platform: started after consent, it reports the
// install's conversion data (a JSON object as text) and takes the ad revenue
// of each impression and a few custom events.  Notifications arrive on the
// main thread, from the owner's Update, never from inside a call.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/event/Event.h"

namespace platform {

struct AdRevenue {
  std::string monetizationNetwork;
  std::string mediationNetwork;
  std::string currency;
  double revenue = 0;
};

/// Text values in order.
using TextValues = std::vector<std::pair<std::string, std::string>>;

class IAttribution {
 public:
  virtual ~IAttribution() = default;

  /// The store name of a build that is not sold through the default store.
  virtual void SetOutOfStore(std::string_view store) = 0;
  virtual void SetIsDebug(bool debug) = 0;
  /// Prepares the platform with the developer key; conversion data follows StartSDK.
  virtual void InitSDK(std::string_view devKey) = 0;
  /// Collect the consent framework's data with the install.
  virtual void EnableTCFDataCollection(bool on) = 0;
  virtual void StartSDK() = 0;
  /// Called by the owner once per frame on the main thread.
  virtual void Update() {}

  virtual void LogAdRevenue(const AdRevenue& revenue, const TextValues& extra) = 0;
  virtual void SendEvent(std::string_view name, const TextValues& values) = 0;
  /// The platform's own log line.
  virtual void AFLog(std::string_view method, std::string_view text) = 0;

  engine::Event<const std::string&> onConversionDataSuccess;
  engine::Event<const std::string&> onConversionDataFail;
  engine::Event<const std::string&> onAppOpenAttribution;
  engine::Event<const std::string&> onAppOpenAttributionFailure;
};

}  // namespace platform
