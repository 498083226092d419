#include "game/services/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "game/core/Singleton.h"
#include "game/services/AppMetricaComp.h"
#include "game/services/AFAttributionSetup.h"
#include "game/services/AdsManager.h"
#include "game/services/AppsFlyerComp.h"
#include "game/services/ServiceLinks.h"

namespace game {

AnalyticsManager* AnalyticsManager::Bound() { return BoundService<AnalyticsManager>(); }

AnalyticsManager& AnalyticsManager::Instance() {
  if (AnalyticsManager* self = Bound()) return *self;
  engine::Debug::LogError("AnalyticsManager wasn't created yet!");
  return engine::Engine::Current().CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>();
}

// The engine destroys at the end of the frame; the manager is forgotten at
// once either way, so nothing reaches it after this call.
void AnalyticsManager::Destroy(bool /*immediate*/) {
  AnalyticsManager* self = Bound();
  if (!self) return;
  ForgetService(*self);
  engine::Destroy(self->gameObject());
}

void AnalyticsManager::Awake() {
  if (Bound()) {
    engine::Debug::LogError("Already have Analytics on scene!");
    engine::Destroy(gameObject());
    return;
  }
  BindService(*this);
  engine::DontDestroyOnLoad(gameObject());
  m_appMetricaComp = GetComponent<AppMetricaComp>();
  // What the ads service asks of analytics: the saved cooldown rules and the
  // start after consent.
  ServiceLinks& links = ServiceLinks::Current();
  links.prioritizedIcdData = [](const ICDData& local) { return AFAttributionSetup::GetPrioritizedICDData(local); };
  links.initAnalytics = [] {
    AnalyticsManager* self = Bound();
    if (!self) return false;
    if (self->m_useAutoInit) self->Init();
    return true;
  };
}

void AnalyticsManager::Start() {
  if (Bound() != this || !m_subscribeToAdsOnStart) return;
  SubscribeToAds();
}

void AnalyticsManager::OnDestroy() {
  ForgetService(*this);
}

AppMetricaComp* AnalyticsManager::FindAppMetrica() {
  if (!m_appMetricaComp) m_appMetricaComp = GetComponent<AppMetricaComp>();
  return m_appMetricaComp.get();
}

void AnalyticsManager::CustomEvent(std::string_view eventName, const AnalyticsParams& parameters,
                                   bool sendEventsBuffer) {
  AnalyticsManager* self = Bound();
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

// The first four go to the product-analytics adapter as they are.
void AnalyticsManager::SubscribeToAds() {
  auto toMetrica = [this](auto send) {
    return [this, send](const auto&... args) {
      if (!Bound()) {
        engine::Debug::LogError("[Quillfen] Analytics Manager doesn't exist!");
        return;
      }
      AppMetricaComp* metrica = FindAppMetrica();
      if (!metrica) {
        engine::Debug::LogError("[Quillfen] AppMetrica was not initialized!");
        return;
      }
      (metrica->*send)(args...);
    };
  };
  AdsManager::e_onAdAvailable.Subscribe(*this, toMetrica(&AppMetricaComp::VideoAdAvailable));
  AdsManager::e_onAdShown.Subscribe(*this, toMetrica(&AppMetricaComp::VideoAdWatched));
  AdsManager::e_onAdDisplayError.Subscribe(*this, toMetrica(&AppMetricaComp::VideoAdError));
  AdsManager::e_onAdStarted.Subscribe(*this, toMetrica(&AppMetricaComp::VideoAdStarted));
  AdsManager::e_onBannerShown.Subscribe(*this, [] { CustomEvent("banner_shown", {}, false); });
  AdsManager::e_onNewAdLoaded.Subscribe(*this, [](ads::EAdType type) {
    CustomEvent("video_ads_loaded", {{"ad_type", type}}, false);
  });
}

}  // namespace game
