#include "game/services/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "game/core/Singleton.h"
#include "game/services/AppMetricaComp.h"
#include "game/services/AFAttributionSetup.h"
#include "game/services/AppsFlyerComp.h"
#include "game/services/ServiceLinks.h"

namespace game {

AnalyticsService& AnalyticsManager::Instance() { return AnalyticsRef(BoundService<AnalyticsManager>()).get(); }

void AnalyticsManager::Destroy(bool /*immediate*/) { DestroyService<AnalyticsManager>(); }

void AnalyticsManager::ProvideTo(engine::Container& container) { OfferService(*this, container); }

void AnalyticsManager::Awake() {
  if (!ClaimService(*this, "Already have Analytics on scene!")) return;
  m_appMetricaComp = GetComponent<AppMetricaComp>();
  // What the ads service asks of analytics: the saved cooldown rules and the
  // start after consent.
  ServiceLinks& links = ServiceLinks::Current();
  links.prioritizedIcdData = [](const ICDData& local) { return AFAttributionSetup::GetPrioritizedICDData(local); };
  links.initAnalytics = [] {
    AnalyticsManager* self = BoundService<AnalyticsManager>();
    if (!self) return false;
    if (self->m_useAutoInit) self->Init();
    return true;
  };
}

void AnalyticsManager::Start() {
  if (BoundService<AnalyticsManager>() != this || !m_subscribeToAdsOnStart) return;
  SubscribeToAds();
}

void AnalyticsManager::OnDestroy() {
  ForgetService(*this);
}

AppMetricaComp* AnalyticsManager::FindAppMetrica() {
  // Searches again while the reference is empty, so an adapter added after this component's Awake
  // is still found.
  if (!m_appMetricaComp) m_appMetricaComp = GetComponent<AppMetricaComp>();
  return m_appMetricaComp.get();
}

void AnalyticsManager::CustomEvent(std::string_view eventName, const AnalyticsParams& parameters,
                                   bool sendEventsBuffer) {
  AppMetricaComp* metrica = FindAppMetrica();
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
  // Only checks that the adapter is present; it activates its platform in its own Awake, before
  // consent.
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
      AppMetricaComp* metrica = FindAppMetrica();
      if (!metrica) {
        engine::Debug::LogError("[Quillfen] AppMetrica was not initialized!");
        return;
      }
      (metrica->*send)(args...);
    };
  };
  AdsService& ads = *ads_;
  ads.e_onAdAvailable.Subscribe(*this, toMetrica(&AppMetricaComp::VideoAdAvailable));
  ads.e_onAdShown.Subscribe(*this, toMetrica(&AppMetricaComp::VideoAdWatched));
  ads.e_onAdDisplayError.Subscribe(*this, toMetrica(&AppMetricaComp::VideoAdError));
  ads.e_onAdStarted.Subscribe(*this, toMetrica(&AppMetricaComp::VideoAdStarted));
  ads.e_onBannerShown.Subscribe(*this, [this] { CustomEvent("banner_shown", {}, false); });
  ads.e_onNewAdLoaded.Subscribe(*this, [this](ads::EAdType type) {
    CustomEvent("video_ads_loaded", {{"ad_type", type}}, false);
  });
}

}  // namespace game
