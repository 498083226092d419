/*
 * Turns the game's events and ad records into calls on the product-analytics platform. Awake
 * activates the platform with the key from the settings object. After that, the rating and ad
 * methods build their parameters and pass through SendCustomEvent, which writes the JSON and keeps
 * exceptions away from the game. Profile attributes and attribution data go straight to the
 * platform instead.
 */
#include "game/services/AppMetricaComp.h"

#include <exception>
#include <string>
#include <type_traits>

#include "engine/log/Debug.h"
#include "platform/LocalProductAnalytics.h"

namespace game {

namespace {

// For the debug log only; the event itself is written by ToJson, so this text may differ from what
// is sent.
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

void AppMetricaComp::Awake() { Activate(*platform_, AdsManager::LoadQuillfenCustomSettings().appmetricaKey); }

void AppMetricaComp::SendCustomEvent(std::string_view name, const AnalyticsParams& parameters, bool flush) {
  // Covers both building the JSON and the platform call, so a failure in either costs this one
  // event and the caller carries on.
  try {
    // Text that is not UTF-8 goes out as U+FFFD, as the platform writes it.
    platform_->SendEvent(name, parameters.ToJson(), flush);
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("[Quillfen] Analytics event {0} was dropped: {1}", name, e.what()));
    return;
  }
  // Reached only when the send did not throw, so a dropped event leaves its error line and no
  // entry here.
  if (m_debugLogsOnDevice) {
    std::string text = "Event: " + std::string(name) + " and params: ";
    for (const auto& [key, value] : parameters.Items()) text += "\n" + key + ": " + ValueText(value);
    engine::Debug::Log(text);
  }
}

void AppMetricaComp::RateUs(int result) { SendCustomEvent("rate_us", {{"rate_result", result}}, false); }

void AppMetricaComp::ABTestInitMetricaAttributes(std::string_view value) {
  platform_->ReportUserProfileAttribute("ab_test_group", value);
  // The attribute is reported first so that this flush includes it.
  platform_->FlushEvents();
}

void AppMetricaComp::ReportExternalAttribution(std::string_view json) {
  platform_->ReportExternalAttribution("install_attribution", json);
}

AnalyticsParams AppMetricaComp::AdAttributes(const AdInfo& info) {
  // Any type other than REWARDED and BANNER is reported as "interstitial".
  const char* type = info.AdType == ads::EAdType::REWARDED ? "rewarded"
                     : info.AdType == ads::EAdType::BANNER ? "banner"
                                                          : "interstitial";
  return {{"ad_type", type},
          {"placement", info.Placement},
          {"connection", info.HasInternet ? 1 : 0},
          {"result", info.Availability}};
}

void AppMetricaComp::VideoAdAvailable(const AdInfo& info) { SendCustomEvent("video_ads_available", AdAttributes(info), false); }
void AppMetricaComp::VideoAdStarted(const AdInfo& info) { SendCustomEvent("video_ads_started", AdAttributes(info), false); }
void AppMetricaComp::VideoAdWatched(const AdInfo& info) { SendCustomEvent("video_ads_watch", AdAttributes(info), false); }

void AppMetricaComp::VideoAdError(const platform::AdInfo& info, const platform::AdError& error, ads::EAdType,
                                  std::string_view placement) {
  // Either a non-zero code or a message counts as an error. Code 7 with an empty message sends
  // error_code "7" and error_message "NULL"; code 0 with no message sends "NULL" for both, and
  // "unknown" as the network even if the ad info names one. The ad type is not sent.
  bool hasError = error.code != 0 || !error.message.empty();
  AnalyticsParams params;
  params.Set("network", hasError && !info.network.empty() ? info.network : std::string("unknown"));
  params.Set("error_message", hasError && !error.message.empty() ? error.message : std::string("NULL"));
  params.Set("error_code", hasError ? std::to_string(error.code) : std::string("NULL"));
  params.Set("placement", placement);
  SendCustomEvent("ad_display_error", params, false);
}

}  // namespace game
