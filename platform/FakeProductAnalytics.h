#pragma once
// Product analytics for tests: keeps every event in memory.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/IProductAnalytics.h"

namespace platform {

class FakeProductAnalytics : public IProductAnalytics {
 public:
  struct SentEvent {
    std::string name;
    std::string params;  // the parameters' JSON text as sent; empty when the event had none
    bool flush = false;
  };

  void Activate(const ProductAnalyticsConfig& config) override;
  void SendEvent(std::string_view name, std::string_view params, bool flush) override;
  void FlushEvents() override;
  void ReportExternalAttribution(std::string_view source, std::string_view data) override;
  void ReportUserProfileAttribute(std::string_view name, std::string_view value) override;

  std::optional<ProductAnalyticsConfig> config;
  int activateCount = 0;
  std::vector<SentEvent> events;
  int flushCount = 0;
  /// (source, data) pairs.
  std::vector<std::pair<std::string, std::string>> externalAttributions;
  std::vector<std::pair<std::string, std::string>> profileAttributes;
};

}  // namespace platform
