#include "game/services/AnalyticsManager.h"

#include "engine/log/Debug.h"
#include "game/services/AppMetricaComp.h"
#include "game/services/AppsFlyerComp.h"

namespace game {

AnalyticsManager& AnalyticsManager::Instance() {
  if (AnalyticsManager* self = instance_.get()) return *self;
  engine::Debug::LogError("AnalyticsManager wasn't created yet!");
  return engine::Engine::Current().CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>();
}

// The engine destroys at the end of the frame; the manager is forgotten at
// once either way, so nothing reaches it after this call.
void AnalyticsManager::Destroy(bool /*immediate*/) {
  AnalyticsManager* self = instance_.get();
  if (!self) return;
  instance_.Reset();
  engine::Destroy(self->gameObject());
}

void AnalyticsManager::Awake() {
  if (instance_) {
    engine::Debug::LogError("Already have Analytics on scene!");
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  m_appMetricaComp = GetComponent<AppMetricaComp>();
}

void AnalyticsManager::Start() {
  if (instance_ != this || !m_subscribeToAdsOnStart) return;
  SubscribeToAds();
}

void AnalyticsManager::OnDestroy() {
  if (instance_ == this) instance_.Reset();
}

AppMetricaComp* AnalyticsManager::FindAppMetrica() {
  if (!m_appMetricaComp) m_appMetricaComp = GetComponent<AppMetricaComp>();
  return m_appMetricaComp.get();
}

void AnalyticsManager::CustomEvent(std::string_view eventName, const AnalyticsParams& parameters,
                                   bool sendEventsBuffer) {
  AnalyticsManager* self = instance_.get();
  if (!self) {
    engine::Debug::LogError("[Quillfen] Analytics Manager doesn't exist!");
    return;
  }
  AppMetricaComp* metrica = self->FindAppMetrica();
  if (!metrica) {
    engine::Debug::LogError("[Quillfen] AppMetricaComp doesn't exist here!");
    return;
  }
  metrica->SendCustomEvent(eventName, parameters, sendEventsBuffer);
}

void AnalyticsManager::Init() {
  if (m_initialized) {
    engine::Debug::LogError(
        "[Quillfen] Analytics is trying to initialize for the second time. Check if there is a logic error!");
    return;
  }
  if (FindAppMetrica())
    engine::Debug::Log("[Quillfen] AppMetrica is INITIALIZED!");
  else
    engine::Debug::LogError("[Quillfen] AppMetrica is NOT INITIALIZED!");
  m_appsFlyerComp = GetComponent<AppsFlyerComp>();
  if (AppsFlyerComp* appsFlyer = m_appsFlyerComp.get()) {
    appsFlyer->Init();
    engine::Debug::Log("[Quillfen] AppsFlyer is INITIALIZED!");
  } else {
    engine::Debug::LogError("[Quillfen] AppsFlyer is NOT INITIALIZED!");
  }
  m_initialized = true;
}

void AnalyticsManager::RateUs(int result) {
  if (AppMetricaComp* metrica = FindAppMetrica()) metrica->RateUs(result);
}

void AnalyticsManager::ABTestInitMetricaAttributes(std::string_view value) {
  if (AppMetricaComp* metrica = FindAppMetrica()) metrica->ABTestInitMetricaAttributes(value);
}

// The ads manager's events become analytics events once it raises them.
void AnalyticsManager::SubscribeToAds() {}

}  // namespace game
