#pragma once
// The game's one door to analytics: CustomEvent sends a named event with its
// parameters to the product-analytics platform.  Lives for the whole run on a
// loader-scene object that survives scene loads.
//
//   auto& obj = scene.CreateGameObject("AnalyticsManager");
//   obj.AddComponent<game::AnalyticsManager>();            // local platform
//   obj.AddComponent<game::AnalyticsManager>(fakePlatform); // in tests
#include <memory>
#include <string_view>

#include "engine/core/Engine.h"
#include "game/services/AnalyticsParams.h"
#include "platform/IProductAnalytics.h"

namespace game {

class AnalyticsManager : public engine::Component {
 public:
  /// Null: the local platform, which writes the events into the data folder.
  explicit AnalyticsManager(std::shared_ptr<platform::IProductAnalytics> analytics = nullptr);

  /// Sends one event; the parameters are copied into JSON during the call, so
  /// the caller may reuse them.  Without a manager the event is dropped with an
  /// error line.  Never throws.
  static void CustomEvent(std::string_view eventName, const AnalyticsParams& parameters, bool sendEventsBuffer);

  platform::IProductAnalytics& analytics() const { return *analytics_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<AnalyticsManager> instance_;
  std::shared_ptr<platform::IProductAnalytics> analytics_;
};

}  // namespace game
