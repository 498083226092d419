#pragma once
// The install-attribution platform's adapter, on the analytics manager's
// object.  Started once, after consent (AnalyticsManager::Init): it hands the
// first launch's campaign to AFAttributionSetup (cooldown rules and
// revenue-send limits), passes the install time on as the install date, and
// logs each impression's ad revenue within the limits.
//
//   obj.AddComponent<game::AppsFlyerComp>();               // local platform
//   obj.AddComponent<game::AppsFlyerComp>(fakePlatform);   // in tests
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/services/AFAttributionSetup.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "platform/IAttribution.h"
#include "platform/ImpressionData.h"

namespace game {

class AppsFlyerComp : public engine::Component {
 public:
  static constexpr const char* CUSTOM_AD_REVENUE_PREFIX = "ad_revenue_custom_";

  /// Null: the local platform.
  explicit AppsFlyerComp(std::shared_ptr<platform::IAttribution> platform = nullptr);

  /// Starts the platform; called once by the analytics manager after consent.
  void Init();

  // The platform's conversion-data listener.
  void onConversionDataSuccess(const std::string& json);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& data);
  void onAppOpenAttributionFailure(const std::string& error);

  /// One impression's ad revenue: none for no or zero revenue and for viewers
  /// in "CN"; within the revenue-send limits to the platform's revenue log;
  /// with limits also the event "ad_revenue_custom_" + network.
  void LogAdRevenue(const platform::ImpressionData& impression);

  platform::IAttribution& platform() const { return *platform_; }
  const std::optional<AFAttributionSetup>& attributionSetup() const { return m_attributionSetup; }

  bool m_debugMode = false;
  /// The store name for builds not sold through the default store.
  std::string m_store;

  void Inject(engine::Container& c) override;
  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<platform::IAttribution> platform_;
  std::optional<AFAttributionSetup> m_attributionSetup;
  bool m_hasSuccessfulConversionData = false;
  bool started_ = false;
  AdsRef ads_;
  AnalyticsRef analytics_;
};

}  // namespace game
