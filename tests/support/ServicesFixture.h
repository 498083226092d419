#pragma once
// The run-long services (ads, analytics, the ads facade) over scripted fakes,
// placed the way the loader places them, for tests of the game scene.
#include <memory>
#include <string>

#include "game/progression/ADManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaComp.h"
#include "game/services/AppsFlyerComp.h"
#include "platform/FakeAdMediation.h"
#include "platform/FakeAttribution.h"
#include "platform/FakeProductAnalytics.h"
#include "support/GameFixture.h"

namespace testing_support {

/// Records analytics events into a shared trace as "event:NAME ".
class TracingAnalytics : public platform::FakeProductAnalytics {
 public:
  explicit TracingAnalytics(std::string& trace) : trace_(trace) {}
  void SendEvent(std::string_view name, const nlohmann::ordered_json& params, bool flush) override {
    FakeProductAnalytics::SendEvent(name, params, flush);
    trace_ += "event:" + std::string(name) + " ";
  }

 private:
  std::string& trace_;
};

class ServicesTest : public GameTest {
 protected:
  /// Creates the services; with `withFacade` also the game-side ads facade.
  void MakeServices(bool withFacade = true) {
    auto& analyticsObject = Persist("AnalyticsManager");
    analyticsObject.AddComponent<game::AppMetricaComp>(analytics);
    analyticsObject.AddComponent<game::AppsFlyerComp>(attribution);
    analyticsObject.AddComponent<game::AnalyticsManager>();
    Persist("AdsManager").AddComponent<game::AdsManager>(mediation);
    if (withFacade) Persist("ADManager").AddComponent<game::ADManager>();
    Frame();  // the ads manager's start-up step
  }
  engine::GameObject& Persist(const char* name) {
    auto& g = Make(name);
    engine::DontDestroyOnLoad(g);
    return g;
  }

  std::string trace;
  std::shared_ptr<TracingAnalytics> analytics = std::make_shared<TracingAnalytics>(trace);
  std::shared_ptr<platform::FakeAdMediation> mediation = std::make_shared<platform::FakeAdMediation>();
  std::shared_ptr<platform::FakeAttribution> attribution = std::make_shared<platform::FakeAttribution>();
};

}  // namespace testing_support
