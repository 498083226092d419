#include "platform/FakeProductAnalytics.h"

namespace platform {

void FakeProductAnalytics::Activate(const ProductAnalyticsConfig& activation) {
  config = activation;
  ++activateCount;
}

void FakeProductAnalytics::SendEvent(std::string_view name, const nlohmann::ordered_json& params, bool flush) {
  events.push_back({std::string(name), params, flush});
  if (flush) FlushEvents();
}

void FakeProductAnalytics::FlushEvents() { ++flushCount; }

}  // namespace platform
