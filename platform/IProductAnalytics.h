#pragma once
// The product-analytics platform: every named event of the game goes here.
#include <string>
#include <string_view>

namespace platform {

struct ProductAnalyticsConfig {
  std::string apiKey;
  int sessionTimeoutSeconds = 300;
  bool crashReporting = true;
  bool locationTracking = false;
  bool platformLogs = false;
  bool firstActivationAsUpdate = false;
  bool dataSending = true;
};

class IProductAnalytics {
 public:
  virtual ~IProductAnalytics() = default;
  virtual void Activate(const ProductAnalyticsConfig& config) = 0;
  /// Reports one event; with `flush` the event buffer is sent at once.
  /// `params` is the text of a JSON object (empty or "null": no parameters).
  /// Implementations never throw.
  virtual void SendEvent(std::string_view name, std::string_view params, bool flush) = 0;
  virtual void FlushEvents() = 0;
  /// The install-attribution platform's conversion data, as its JSON text.
  virtual void ReportExternalAttribution(std::string_view source, std::string_view data) = 0;
  /// Sets a text attribute of the user's profile.
  virtual void ReportUserProfileAttribute(std::string_view name, std::string_view value) = 0;
};

}  // namespace platform
