#pragma once
// The game's one door to analytics.  CustomEvent sends a named event with its
// parameters to the product-analytics platform (AppMetricaComp on the same
// object); the manager also turns the ads manager's ad events into analytics
// events and, after the consent flow, starts the install-attribution adapter
// (AppsFlyerComp on the same object).  Lives for the whole run on a
// loader-scene object that survives scene loads.
//
//   auto& obj = scene.CreateGameObject("AnalyticsManager");
//   obj.AddComponent<game::AppMetricaComp>();    // product analytics
//   obj.AddComponent<game::AppsFlyerComp>();     // install attribution
//   obj.AddComponent<game::AnalyticsManager>();
#include <string_view>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/ServiceRef.h"

namespace game {

class AppMetricaComp;
class AppsFlyerComp;

class AnalyticsManager : public engine::Component, public AnalyticsService, public engine::ServiceProvider {
 public:
  static bool Exist() { return BoundService<AnalyticsManager>() != nullptr; }
  /// The bound manager, else the null service; no manager is made here.
  static AnalyticsService& Instance();
  /// Destroys the manager's object (at once, or at the end of the frame) and forgets it.
  static void Destroy(bool immediate);

  /// To the product-analytics adapter; without it the event is dropped with
  /// an error line.
  void CustomEvent(std::string_view eventName, const AnalyticsParams& parameters, bool sendEventsBuffer) override;

  /// Once per run, after the consent flow: starts the install-attribution adapter.
  void Init();
  void RateUs(int result);
  void ABTestInitMetricaAttributes(std::string_view value);
  bool Initialized() const { return m_initialized; }

  /// The ads manager calls Init after the consent flow.
  bool m_useAutoInit = true;
  /// Turn the ads manager's ad events into analytics events.
  bool m_subscribeToAdsOnStart = true;

  void Inject(engine::Container& c) override { ads_ = c.Resolve<AdsManager>(); }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ProvideTo(engine::Container& container) override;
  AppMetricaComp* FindAppMetrica();
  void SubscribeToAds();

  engine::Ref<AppMetricaComp> m_appMetricaComp;
  engine::Ref<AppsFlyerComp> m_appsFlyerComp;
  bool m_initialized = false;
  /// Kept across loads as this manager is.
  AdsRef ads_;
};

}  // namespace game
