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
#include "game/services/AnalyticsParams.h"

namespace game {

class AppMetricaComp;
class AppsFlyerComp;

class AnalyticsManager : public engine::Component {
 public:
  static bool Exist() { return Bound() != nullptr; }
  /// The manager; when there is none, an error line and a new object with one.
  static AnalyticsManager& Instance();
  /// Destroys the manager's object (at once, or at the end of the frame) and forgets it.
  static void Destroy(bool immediate);

  /// Sends one event; the parameters are copied into JSON during the call, so
  /// the caller may reuse them.  Without a manager or its product-analytics
  /// adapter the event is dropped with an error line.  Never throws.
  static void CustomEvent(std::string_view eventName, const AnalyticsParams& parameters, bool sendEventsBuffer);

  /// Once per run, after the consent flow: starts the install-attribution adapter.
  void Init();
  void RateUs(int result);
  void ABTestInitMetricaAttributes(std::string_view value);
  bool Initialized() const { return m_initialized; }

  /// The ads manager calls Init after the consent flow.
  bool m_useAutoInit = true;
  /// Turn the ads manager's ad events into analytics events.
  bool m_subscribeToAdsOnStart = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  AppMetricaComp* FindAppMetrica();
  void SubscribeToAds();

  /// The one manager, bound in the scene containers when it was created.
  static AnalyticsManager* Bound();
  engine::Ref<AppMetricaComp> m_appMetricaComp;
  engine::Ref<AppsFlyerComp> m_appsFlyerComp;
  bool m_initialized = false;
};

}  // namespace game
