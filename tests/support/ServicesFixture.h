#pragma once
// The run-long services (ads, analytics, the ads facade) over scripted
// platforms, placed the way the loader places them, for tests of the game
// scene and of the services themselves.
#include <memory>
#include <string>

#include "game/progression/ADManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaComp.h"
#include "game/services/AppsFlyerComp.h"
#include "game/services/ServiceLinks.h"
#include "platform/FakeAttribution.h"
#include "platform/FakeProductAnalytics.h"
#include "platform/ScriptedAdMediation.h"
#include "platform/ScriptedConsent.h"
#include "support/GameFixture.h"

namespace testing_support {

/// The ads manager bound now, or null.
inline game::AdsManager* BoundAds() { return game::BoundService<game::AdsManager>(); }

/// Records analytics events into a shared trace as "event:NAME ".
class TracingAnalytics : public platform::FakeProductAnalytics {
 public:
  explicit TracingAnalytics(std::string& trace) : trace_(trace) {}
  void SendEvent(std::string_view name, std::string_view params, bool flush) override {
    FakeProductAnalytics::SendEvent(name, params, flush);
    trace_ += "event:" + std::string(name) + " ";
  }

 private:
  std::string& trace_;
};

/// A mediation that starts at once; ads load only when the test makes them
/// ready, and end when it says so.
inline platform::MediationScript InstantAds() {
  platform::MediationScript script;
  script.initDelay = 0;
  for (auto* kind : {&script.rewarded, &script.interstitial}) {
    kind->loads = {platform::LoadStep{platform::LoadStep::Kind::Silent, 0, 0}};
    kind->showSeconds = 1e9;  // until FinishShow
  }
  script.banner = {platform::LoadStep::Kind::Ok, 0, 0};
  return script;
}

/// Consent obtained at once.
inline platform::ConsentScript InstantConsent() {
  platform::ConsentScript script;
  script.updateDelay = 0;
  return script;
}

class ServicesTest : public GameTest {
 protected:
  /// Creates the services; with `withFacade` also the game-side ads facade.
  /// The consent flow and the mediation's start have run when it returns.
  void MakeServices(bool withFacade = true) {
    auto& analyticsObject = Persist("AnalyticsManager");
    analyticsObject.AddComponent<game::AppMetricaComp>(analytics);
    analyticsObject.AddComponent<game::AppsFlyerComp>(attribution);
    analyticsObject.AddComponent<game::AnalyticsManager>();
    game::AdsManager::AddTo(Persist("AdsManager"), platforms());
    if (withFacade) Persist("ADManager").AddComponent<game::ADManager>();
    InjectKept();
    ServicesMade();
    for (int i = 0; i < 5; ++i) Frame();
    // No cooldown unless a test sets one.
    game::ICDData open;
    open.cooldownSession = open.cooldownBetween = 0;
    game::AdsManager::Instance().UpdateICDData(&open);
  }
  /// Called once the services are made and injected, before their first frame.
  virtual void ServicesMade() {}
  game::ServicePlatforms platforms() const { return {mediation, consent, reachability, internetCheckUrl}; }
  engine::GameObject& Persist(const char* name) {
    auto& g = Make(name);
    engine::DontDestroyOnLoad(g);
    return g;
  }

  std::string trace;
  std::shared_ptr<TracingAnalytics> analytics = std::make_shared<TracingAnalytics>(trace);
  std::shared_ptr<platform::ScriptedAdMediation> mediation =
      std::make_shared<platform::ScriptedAdMediation>(InstantAds());
  std::shared_ptr<platform::ScriptedConsent> consent = std::make_shared<platform::ScriptedConsent>(InstantConsent());
  std::shared_ptr<platform::FixedReachability> reachability = std::make_shared<platform::FixedReachability>(false);
  std::string internetCheckUrl = "http://127.0.0.1:9/";
  std::shared_ptr<platform::FakeAttribution> attribution = std::make_shared<platform::FakeAttribution>();
};

}  // namespace testing_support
