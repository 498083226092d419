/*
 * Keeps owned copies of what was sent, in call order, so a test can read it after the caller's
 * strings are gone.
 */
#include "platform/FakeProductAnalytics.h"

namespace platform {

void FakeProductAnalytics::Activate(const ProductAnalyticsConfig& activation) {
  config = activation;
  ++activateCount;
}

void FakeProductAnalytics::SendEvent(std::string_view name, std::string_view params, bool flush) {
  events.push_back({std::string(name), std::string(params), flush});
  // Goes through FlushEvents, so flushCount covers flushing events as well as direct flush calls.
  if (flush) FlushEvents();
}

void FakeProductAnalytics::FlushEvents() { ++flushCount; }

void FakeProductAnalytics::ReportExternalAttribution(std::string_view source, std::string_view data) {
  externalAttributions.emplace_back(source, data);
}

void FakeProductAnalytics::ReportUserProfileAttribute(std::string_view name, std::string_view value) {
  profileAttributes.emplace_back(name, value);
}

}  // namespace platform
