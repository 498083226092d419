#include "game/services/FirebaseComp.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "game/core/Singleton.h"
#include "game/services/ServiceLinks.h"
#include "platform/LocalSecondAnalytics.h"

namespace game {

FirebaseComp::FirebaseComp(std::shared_ptr<platform::ISecondAnalytics> platform)
    : platform_(platform ? std::move(platform) : std::make_shared<platform::LocalSecondAnalytics>()) {}

// The consent flow waits for this platform's start and hands it the consent.
void FirebaseComp::Awake() {
  ServiceLinks& links = ServiceLinks::Current();
  // Both hooks capture nothing and go through static methods, so they do not hold on to this
  // component.
  links.secondAnalyticsInitialized = [] { return Initialized(); };
  links.setConsentValues = [](bool hasConsent) { SetConsentValues(hasConsent); };
}

bool FirebaseComp::Initialized() {
  const FirebaseComp* started = BoundService<FirebaseComp>();
  return started && started->m_initialized;
}

void FirebaseComp::Start() {
  // The answer is moved to the main thread, and dropped should this component
  // be gone by then.
  engine::MainThreadQueue& mainThread = engine::Engine::Current().mainThread();
  engine::Ref<FirebaseComp> self = this;
  platform_->CheckAndFixDependenciesAsync([&mainThread, self](platform::DependencyStatus status) {
    mainThread.Post([self, status] {
      if (FirebaseComp* comp = self.get()) comp->OnDependencies(status);
    });
  });
}

void FirebaseComp::OnDependencies(platform::DependencyStatus status) {
  if (status != platform::DependencyStatus::Available) {
    engine::Debug::LogError(engine::Format("Could not resolve all Firebase dependencies: {0}", status));
    return;
  }
  platform_->SetAnalyticsCollectionEnabled(true);
  m_initialized = true;
  BindService(*this);
  if (platform::IAdMediation* mediation = ads_->Mediation())
    mediation->onImpressionData.Subscribe(*this, [this](const platform::ImpressionData& i) { LogAdPurchase(i); });
  if (m_debugLogsOn) engine::Debug::Log("[Quillfen] Firebase init successful. Don't forget to check DebugView");
}

// The platform goes with this component, so the start is undone with it.
void FirebaseComp::OnDestroy() {
  ServiceLinks& links = ServiceLinks::Current();
  links.secondAnalyticsInitialized = nullptr;
  links.setConsentValues = nullptr;
  // A component that is not the bound one leaves the shared flag and the binding to their owner.
  if (BoundService<FirebaseComp>() != this) return;
  ForgetService(*this);
  m_initialized = false;
}

void FirebaseComp::SetConsentValues(bool hasConsent) {
  FirebaseComp* self = BoundService<FirebaseComp>();
  if (!self || !self->m_initialized) {
    engine::Debug::LogError("[Quillfen] Trying to set consent status but Firebase isn't initialized! Please fix it!");
    return;
  }
  if (self->ads_->IsGDPR()) return;
  auto value = hasConsent ? platform::ConsentValue::Granted : platform::ConsentValue::Denied;
  self->platform_->SetConsent({value, value, value});
}

void FirebaseComp::LogAdPurchase(const platform::ImpressionData& impression) {
  // NaN fails the first comparison and infinity the isfinite test, so 0.02 is logged while 0 and
  // -1 are not.
  if (!impression.revenue || !(*impression.revenue > 0) || !std::isfinite(*impression.revenue)) return;
  platform_->LogEvent("ad_impression", {{"ad_platform", std::string("IronSource")},
                                        {"ad_source", impression.adNetwork},
                                        {"ad_unit_name", impression.adUnitName},
                                        {"ad_format", impression.adFormat},
                                        {"value", *impression.revenue},
                                        {"currency", std::string("USD")}});
  if (m_debugLogsOn) engine::Debug::Log(engine::Format("[Quillfen] Firebase Revenue logged {0}", *impression.revenue));
}

}  // namespace game
