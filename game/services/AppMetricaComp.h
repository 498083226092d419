#pragma once
// The product-analytics platform's adapter: every named event of the game and
// the services layer ends here, and only here.  It sits on the analytics
// manager's object and activates the platform as soon as it is created,
// independent of consent.
//
//   obj.AddComponent<game::AppMetricaComp>();              // the local JSON-lines file
//   obj.AddComponent<game::AppMetricaComp>(fakePlatform);  // in tests
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsParams.h"
#include "platform/IProductAnalytics.h"

namespace game {

class AppMetricaComp : public engine::Component {
 public:
  /// Null: the local platform, which writes into the data folder.
  explicit AppMetricaComp(std::shared_ptr<platform::IProductAnalytics> platform = nullptr);

  /// Activates `platform` with the services layer's configuration and `apiKey`
  /// (the settings object's `appmetricaKey` at creation).
  static void Activate(platform::IProductAnalytics& platform, std::string_view apiKey);

  /// Reports one event, its parameters as one JSON object in their order;
  /// with `flush` the event buffer is sent at once.  Never throws.
  void SendCustomEvent(std::string_view name, const AnalyticsParams& parameters, bool flush);
  /// "rate_us" with "rate_result".
  void RateUs(int result);
  /// The profile attribute "ab_test_group", then the buffer is sent.
  void ABTestInitMetricaAttributes(std::string_view value);
  /// The install-attribution platform's conversion data, passed on whole.
  void ReportExternalAttribution(std::string_view json);

  // The ads manager's ad events, with the ad attributes; no flush.
  void VideoAdAvailable(const AdInfo& info);
  void VideoAdStarted(const AdInfo& info);
  void VideoAdWatched(const AdInfo& info);
  /// "ad_display_error" with the network, the error and the placement.
  void VideoAdError(const platform::AdInfo& info, const platform::AdError& error, ads::EAdType type,
                    std::string_view placement);
  /// "ad_type", "placement", "connection" (1 or 0) and "result" of one show.
  static AnalyticsParams AdAttributes(const AdInfo& info);

  platform::IProductAnalytics& platform() const { return *platform_; }

  /// Write each event to the debug log too.
  bool m_debugLogsOnDevice = false;

  void Awake() override;

 private:
  std::shared_ptr<platform::IProductAnalytics> platform_;
};

}  // namespace game
