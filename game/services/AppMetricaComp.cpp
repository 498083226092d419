#include "game/services/AppMetricaComp.h"

#include <exception>
#include <string>
#include <type_traits>

#include "engine/log/Debug.h"
#include "platform/LocalProductAnalytics.h"

namespace game {

namespace {

std::string ValueText(const AnalyticsParams::Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::nullptr_t>)
          return "null";
        else
          return engine::Format("{0}", v);
      },
      value);
}

}  // namespace

AppMetricaComp::AppMetricaComp(std::shared_ptr<platform::IProductAnalytics> platform)
    : platform_(platform ? std::move(platform) : std::make_shared<platform::LocalProductAnalytics>()) {}

void AppMetricaComp::Activate(platform::IProductAnalytics& platform, std::string_view apiKey) {
  platform::ProductAnalyticsConfig config;
  config.apiKey = std::string(apiKey);
  config.crashReporting = true;
  config.sessionTimeoutSeconds = 300;
  config.locationTracking = false;
  config.platformLogs = false;
  config.firstActivationAsUpdate = false;
  config.dataSending = true;
  platform.Activate(config);
}

void AppMetricaComp::Awake() { Activate(*platform_, apiKey); }

void AppMetricaComp::SendCustomEvent(std::string_view name, const AnalyticsParams& parameters, bool flush) {
  try {
    platform_->SendEvent(name, parameters.ToJson(), flush);
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("[Quillfen] Analytics event {0} was dropped: {1}", name, e.what()));
    return;
  }
  if (m_debugLogsOnDevice) {
    std::string text = "Event: " + std::string(name) + " and params: ";
    for (const auto& [key, value] : parameters.Items()) text += "\n" + key + ": " + ValueText(value);
    engine::Debug::Log(text);
  }
}

void AppMetricaComp::RateUs(int result) { SendCustomEvent("rate_us", {{"rate_result", result}}, false); }

void AppMetricaComp::ABTestInitMetricaAttributes(std::string_view value) {
  platform_->ReportUserProfileAttribute("ab_test_group", value);
  platform_->FlushEvents();
}

void AppMetricaComp::ReportExternalAttribution(std::string_view json) {
  platform_->ReportExternalAttribution("install_attribution", json);
}

}  // namespace game
