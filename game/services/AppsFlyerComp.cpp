#include "game/services/AppsFlyerComp.h"

#include <charconv>
#include <cmath>

#include "engine/log/Debug.h"
#include "game/services/AdsManager.h"
#include "game/services/AppMetricaComp.h"
#include "game/services/ConversionData.h"
#include "game/services/UtcText.h"
#include "platform/LocalAttribution.h"

namespace game {

namespace {
// The shortest text that reads back as the same number.
std::string NumberText(double value) {
  // The shortest form of a double needs at most 24 characters, so the buffer suffices and "0" is
  // only a fallback.
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof(text), value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}
}  // namespace

AppsFlyerComp::AppsFlyerComp(std::shared_ptr<platform::IAttribution> platform)
    : platform_(platform ? std::move(platform) : std::make_shared<platform::LocalAttribution>()) {}

void AppsFlyerComp::Inject(engine::Container& c) {
  ads_ = c.Resolve<AdsManager>();
  analytics_ = c.Resolve<AnalyticsManager>();
}

void AppsFlyerComp::Awake() {
  // Subscribed here, ahead of Init, so the handlers are in place before StartSDK can produce a
  // result.
  platform_->onConversionDataSuccess.Subscribe(*this, [this](const std::string& s) { onConversionDataSuccess(s); });
  platform_->onConversionDataFail.Subscribe(*this, [this](const std::string& s) { onConversionDataFail(s); });
  platform_->onAppOpenAttribution.Subscribe(*this, [this](const std::string& s) { onAppOpenAttribution(s); });
  platform_->onAppOpenAttributionFailure.Subscribe(*this,
                                                   [this](const std::string& s) { onAppOpenAttributionFailure(s); });
}

void AppsFlyerComp::Init() {
  m_attributionSetup.emplace(ads_, analytics_);
  if (!m_store.empty()) platform_->SetOutOfStore(m_store);
  platform_->SetIsDebug(m_debugMode);
  QuillfenCustomSettings settings = AdsManager::LoadQuillfenCustomSettings();
  platform_->InitSDK(settings.overrideAppsFlyerSdkKey.empty() ? std::string(QuillfenCustomSettings::APPSFLYER_SDK_KEY)
                                                             : settings.overrideAppsFlyerSdkKey);
  platform_->EnableTCFDataCollection(true);
  platform_->StartSDK();
  started_ = true;
  if (platform::IAdMediation* mediation = ads_->Mediation())
    mediation->onImpressionData.Subscribe(*this, [this](const platform::ImpressionData& i) { LogAdRevenue(i); });
}

void AppsFlyerComp::Update() {
  if (started_) platform_->Update();
}

void AppsFlyerComp::onConversionDataSuccess(const std::string& json) {
  platform_->AFLog("[Quillfen] onConversionDataSuccess", json);
  if (!m_hasSuccessfulConversionData) {
    ConversionData data = ConversionData::Parse(json);
    if (!data.valid) engine::Debug::LogWarning("[Quillfen] Conversion data is not a JSON object");
    // A missing or unreadable install time keeps the install date known so far.
    if (data.installTime)
      ads_->UpdateInstallDate(*data.installTime);
    else if (data.hasInstallTime)
      engine::Debug::LogWarning("[Quillfen] Conversion data has an unreadable install_time; the install date stays");
    if (data.isFirstLaunch) {
      if (*data.isFirstLaunch && data.campaign) {
        engine::Debug::Log(engine::Format("[Quillfen] Attribution collected: {0} {1}", *data.campaign,
                                          data.installTime ? UtcToIso(*data.installTime) : std::string("none")));
        if (m_attributionSetup) m_attributionSetup->SetCampaign(*data.campaign, data.mediaSource, data.installTime);
      } else if (*data.isFirstLaunch) {
        engine::Debug::Log("[Quillfen] Campaign in json is null");
      } else {
        engine::Debug::Log("[Quillfen] Not first launch");
      }
      m_hasSuccessfulConversionData = true;
    }
  }
  if (AppMetricaComp* metrica = GetComponent<AppMetricaComp>()) metrica->ReportExternalAttribution(json);
}

void AppsFlyerComp::onConversionDataFail(const std::string& error) {
  platform_->AFLog("[Quillfen] onConversionDataFail", error);
}

void AppsFlyerComp::onAppOpenAttribution(const std::string& data) { platform_->AFLog("onAppOpenAttribution", data); }

void AppsFlyerComp::onAppOpenAttributionFailure(const std::string& error) {
  platform_->AFLog("onAppOpenAttributionFailure", error);
}

void AppsFlyerComp::LogAdRevenue(const platform::ImpressionData& impression) {
  // Writing the test as !(revenue > 0) also rejects NaN, which a plain revenue <= 0 would let
  // through; isfinite then stops infinity. Impressions from country "CN" are not reported at all.
  if (!impression.revenue || !(*impression.revenue > 0) || !std::isfinite(*impression.revenue) ||
      impression.country == "CN")
    return;
  double revenue = *impression.revenue;
  // Without an attribution setup there are no conditions to ask, so the revenue is sent. The
  // separate event further down does not depend on this result: an impression of 0.0125 held back
  // here can still go out there, with the network's name as the parameter name and "0.0125" as its
  // text.
  if (!m_attributionSetup || m_attributionSetup->CheckAFRevenueSendConditions(impression.adNetwork)) {
    platform::AdRevenue ad{impression.adNetwork, "IronSource", "USD", revenue};
    platform_->LogAdRevenue(ad, {{"custom_AdUnitIdentifier", impression.adUnitId}, {"ad_type", impression.adFormat}});
  }
  // With limits the revenue of every network is also sent as its own event.
  if (m_attributionSetup && m_attributionSetup->HasSomeROFData())
    platform_->SendEvent(CUSTOM_AD_REVENUE_PREFIX + impression.adNetwork,
                         {{"ad_type", impression.adFormat}, {impression.adNetwork, NumberText(revenue)}});
}

}  // namespace game
