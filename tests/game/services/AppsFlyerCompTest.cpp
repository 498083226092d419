#include "game/services/AppsFlyerComp.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaComp.h"
#include "game/services/ConversionData.h"
#include "game/services/PlaytimeDataSaver.h"
#include "game/services/UtcText.h"
#include "platform/ScriptedAdMediation.h"
#include "platform/FakeAttribution.h"
#include "platform/FakeProductAnalytics.h"
#include "support/DataEngineFixture.h"

namespace {

using game::AppsFlyerComp;
using game::ConversionData;

// Parse reports trouble through its result: valid is false when the text as a whole is unusable,
// while a field of the wrong type is treated as missing and leaves the others readable.
TEST(ConversionDataParse, OutsideInputNeverThrowsAndOddFieldsCountAsAbsent) {
  // The flag arrives here as text with a capital letter; text and real booleans are both accepted,
  // as the two false cases below also show.
  ConversionData full = ConversionData::Parse(
      R"({"is_first_launch":"True","media_source":"net","campaign":"c_ICD_5","install_time":"2024-01-15 10:20:30.123"})");
  EXPECT_TRUE(full.valid);
  EXPECT_EQ(full.isFirstLaunch, true);
  EXPECT_EQ(full.mediaSource, "net");
  EXPECT_EQ(full.campaign, "c_ICD_5");
  ASSERT_TRUE(full.installTime);
  EXPECT_EQ(game::UtcToIso(*full.installTime), "2024-01-15T10:20:30.123Z");

  EXPECT_EQ(ConversionData::Parse(R"({"is_first_launch":false})").isFirstLaunch, false);
  EXPECT_EQ(ConversionData::Parse(R"({"is_first_launch":"false"})").isFirstLaunch, false);
  // The number 1 does not count as true, and the number 7 is not turned into campaign text.
  ConversionData odd = ConversionData::Parse(R"({"is_first_launch":1,"campaign":7,"install_time":12})");
  EXPECT_FALSE(odd.isFirstLaunch);
  EXPECT_FALSE(odd.campaign);
  // hasInstallTime tells a time that is there but unreadable from one that was not sent; the
  // component warns about an unreadable one.
  EXPECT_TRUE(odd.hasInstallTime);
  EXPECT_FALSE(odd.installTime);
  // Valid JSON is not enough: an array or a bare string is refused too, because the payload has to
  // be an object. The last entry is an object whose text is not valid UTF-8.
  for (const char* bad : {"", "not json", "[1,2]", "{\"campaign\":", "\"text\"", "{\"a\":\"\xff\"}"})
    EXPECT_FALSE(ConversionData::Parse(bad).valid) << bad;
}

TEST(ConversionDataParse, InstallTimes) {
  // Text without a zone is read as UTC, and an offset is taken off: 10:20:30+02:00 becomes
  // 08:20:30Z. Fractions are padded or cut to three digits, never rounded, so .5 gives .500 and
  // .9999 gives .999, which keeps 23:59:59.9999 on the same day.
  const std::pair<const char*, const char*> good[] = {
      {"2024-01-15 10:20:30", "2024-01-15T10:20:30.000Z"},
      {"2024-01-15T10:20:30.5Z", "2024-01-15T10:20:30.500Z"},
      {"2024-02-29 23:59:59.9999", "2024-02-29T23:59:59.999Z"},
      {"2024-01-15T10:20:30+02:00", "2024-01-15T08:20:30.000Z"},
      {"1970-01-01 00:00:00", "1970-01-01T00:00:00.000Z"}};
  for (auto [text, iso] : good) {
    auto t = game::ParseUtcText(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(game::UtcToIso(*t), iso);
  }
  // Each entry breaks one rule: 29 February outside a leap year, month 13, hour 24, a missing
  // time, a one-digit month or offset hour, a five-digit year, a moment before 1970, a dot with no
  // digits after it, trailing text, or digits that are not ASCII.
  for (const char* bad : {"", "2023-02-29 10:00:00", "2024-13-01 00:00:00", "2024-01-15", "2024-01-15 24:00:00",
                          "2024-1-15 10:20:30", "99999-01-01 00:00:00", "1969-12-31 23:59:59", "2024-01-15 10:20:30.",
                          "2024-01-15 10:20:30 junk", "2024-01-15 10:20:30+2:00", "２０２４-01-15 10:20:30"})
    EXPECT_FALSE(game::ParseUtcText(bad)) << bad;
}

class AppsFlyerCompTest : public testing_support::DataEngineTest {
 protected:
  void SetUp() override {
    auto& a = Make("AnalyticsManager");
    a.AddComponent<game::AppMetricaComp>(analytics);
    appsFlyer = &a.AddComponent<AppsFlyerComp>(attribution);
    a.AddComponent<game::AnalyticsManager>();
    game::AdsManager& ads = game::AdsManager::AddTo(Make("AdsManager"), InstantPlatforms(mediation));
    playtime = ads.playtimeDataSaver();
    InjectKept();
    Frame();
  }
  void Start() { appsFlyer->Init(); }
  static platform::ImpressionData Impression(const char* network, std::optional<double> revenue,
                                             const char* country = "US") {
    return {network, "Rewarded", "unit-1", "Rewarded", country, revenue};
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : analytics->events) names.push_back(e.name);
    return names;
  }

  // The test shares ownership of the fakes with the components, so it can feed them input and read
  // what they recorded.
  std::shared_ptr<platform::FakeProductAnalytics> analytics = std::make_shared<platform::FakeProductAnalytics>();
  std::shared_ptr<platform::FakeAttribution> attribution = std::make_shared<platform::FakeAttribution>();
  std::shared_ptr<platform::ScriptedAdMediation> mediation = std::make_shared<platform::ScriptedAdMediation>();
  AppsFlyerComp* appsFlyer = nullptr;
  game::PlaytimeDataSaver* playtime = nullptr;
};

TEST_F(AppsFlyerCompTest, StartsWithTheBuiltInKeyAndConsentDataCollection) {
  appsFlyer->m_store = "side_store";
  Start();
  EXPECT_EQ(attribution->devKey, game::QuillfenCustomSettings::APPSFLYER_SDK_KEY);
  EXPECT_EQ(std::string(game::QuillfenCustomSettings::APPSFLYER_SDK_KEY).size(), 22u);
  EXPECT_EQ(attribution->outOfStore, "side_store");
  EXPECT_TRUE(attribution->tcfDataCollection);
  EXPECT_EQ(attribution->startCount, 1);
}

// The first payload with is_first_launch decides; later ones are only passed on.
TEST_F(AppsFlyerCompTest, TheFirstLaunchsCampaignIsHandledOncePerRun) {
  Start();
  attribution->DeliverConversionData(
      R"({"is_first_launch":true,"media_source":"net","campaign":"c_ICD_60_20_40_ROFS_netA_ROFE",)"
      R"("install_time":"2024-01-15 10:20:30"})");
  attribution->DeliverConversionData(R"({"is_first_launch":true,"campaign":"c_ICD_5_5_5"})");

  EXPECT_EQ(game::AdsManager::Instance().GetSessionCooldown(), 20);
  EXPECT_EQ(game::UtcToIso(playtime->Data()->installDate), "2024-01-15T10:20:30.000Z");
  EXPECT_TRUE(log.Contains("[Quillfen] Attribution collected: c_ICD_60_20_40_ROFS_netA_ROFE 2024-01-15T10:20:30.000Z"));
  EXPECT_EQ(EventNames(), std::vector<std::string>{"af_campaign"});
  EXPECT_EQ(analytics->externalAttributions.size(), 2u);
  EXPECT_EQ(attribution->logs, (std::vector<std::string>(2, "[Quillfen] onConversionDataSuccess")));
}

TEST_F(AppsFlyerCompTest, PayloadsWithoutACampaignOrFirstLaunch) {
  Start();
  attribution->DeliverConversionData(R"({"af_status":"Organic"})");  // no is_first_launch: not handled yet
  // This payload settles the matter even without a campaign, so the campaign in the next one comes
  // too late and no af_campaign event is sent.
  attribution->DeliverConversionData(R"({"is_first_launch":"true"})");
  EXPECT_TRUE(log.Contains("[Quillfen] Campaign in json is null"));
  attribution->DeliverConversionData(R"({"is_first_launch":true,"campaign":"c_ICD_5"})");
  EXPECT_TRUE(EventNames().empty());
  EXPECT_EQ(analytics->externalAttributions.size(), 3u);
}

TEST_F(AppsFlyerCompTest, AnUnreadableInstallTimeKeepsTheKnownInstallDate) {
  Start();
  // Copied before the delivery, so that the later comparisons are against the old date.
  game::UtcTime known = playtime->Data()->installDate;
  attribution->DeliverConversionData(R"({"is_first_launch":false,"install_time":"soon"})");
  EXPECT_EQ(playtime->Data()->installDate, known);
  EXPECT_TRUE(log.Contains("[Quillfen] Not first launch"));
  EXPECT_TRUE(log.Contains("unreadable install_time", engine::LogLevel::Warning));
  attribution->DeliverConversionData("{\"is_first_launch\":tru");  // not JSON: still forwarded, nothing else
  EXPECT_EQ(playtime->Data()->installDate, known);
  EXPECT_EQ(analytics->externalAttributions.size(), 2u);
}

TEST_F(AppsFlyerCompTest, RevenueFollowsTheFiltersAndTheLimits) {
  Start();
  // None of these three may be reported: zero revenue, no revenue at all, and a country that is
  // filtered out.
  mediation->onImpressionData.Invoke(Impression("netA", 0.0));
  mediation->onImpressionData.Invoke(Impression("netA", std::nullopt));
  mediation->onImpressionData.Invoke(Impression("netA", 0.5, "CN"));
  EXPECT_TRUE(attribution->revenues.empty());
  mediation->onImpressionData.Invoke(Impression("netB", 0.25));
  ASSERT_EQ(attribution->revenues.size(), 1u);
  EXPECT_EQ(attribution->revenues[0].revenue.monetizationNetwork, "netB");
  EXPECT_EQ(attribution->revenues[0].revenue.currency, "USD");
  EXPECT_EQ(attribution->revenues[0].revenue.revenue, 0.25);
  EXPECT_EQ(attribution->revenues[0].extra,
            (platform::TextValues{{"custom_AdUnitIdentifier", "unit-1"}, {"ad_type", "Rewarded"}}));
  EXPECT_TRUE(attribution->events.empty());  // no limits: no custom events

  // The name between ROFS and ROFE limits revenue reports to netA. From here netB's 0.125 gives no
  // revenue record, but both networks still get a custom event, so the revenue count rises by one
  // and the event count by two.
  attribution->DeliverConversionData(R"({"is_first_launch":true,"campaign":"x_ROFS_netA_ROFE"})");
  mediation->onImpressionData.Invoke(Impression("netB", 0.125));
  mediation->onImpressionData.Invoke(Impression("netA", 0.5));
  ASSERT_EQ(attribution->revenues.size(), 2u);
  EXPECT_EQ(attribution->revenues[1].revenue.monetizationNetwork, "netA");
  ASSERT_EQ(attribution->events.size(), 2u);
  EXPECT_EQ(attribution->events[0].name, "ad_revenue_custom_netB");
  // The network's name is itself the key for the amount, which is sent as text.
  EXPECT_EQ(attribution->events[0].values, (platform::TextValues{{"ad_type", "Rewarded"}, {"netB", "0.125"}}));
  EXPECT_EQ(attribution->events[1].name, "ad_revenue_custom_netA");
}

}  // namespace
