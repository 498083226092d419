// The analytics side over the real ads service: the consent flow starts
// attribution once, the ad events reach product analytics, displayed ads bring
// their revenue and ad counts, and damaged stored records stop nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "game/services/AFAttributionSetup.h"
#include "game/services/PlaytimeDataSaver.h"
#include "game/services/XOREncryption.h"
#include "support/SentParams.h"
#include "support/ServicesFixture.h"

namespace {

using game::AdsManager;
using EResultCode = AdsManager::EResultCode;

class AnalyticsWiring : public testing_support::ServicesTest {
 protected:
  /// The events after `from`, as "name params" lines.
  std::vector<std::string> EventsSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < analytics->events.size(); ++i)
      out.push_back(analytics->events[i].name + " " + testsupport::ParamsOf(analytics->events[i]).dump());
    return out;
  }
};

TEST_F(AnalyticsWiring, ConsentStartsAttributionOnceAndAdsReportTheirEvents) {
  MakeServices();
  EXPECT_EQ(attribution->startCount, 1);
  EXPECT_TRUE(log.Contains("[Quillfen] AppsFlyer is INITIALIZED!"));
  // The configured rules were saved on this first run.
  EXPECT_TRUE(game::AFAttributionSetup::ICD_LIST_SAVED().has_value());

  std::size_t from = analytics->events.size();
  mediation->rewarded()->MakeReady();
  Frame();
  auto& caller = Make("caller");
  ASSERT_EQ(AdsManager::ShowRewarded(&caller, nullptr, "revive"), EResultCode::OK);
  Frame();  // displayed: its impression
  mediation->FinishShow();
  Frame();
  const std::string attributes = R"({"ad_type":"rewarded","placement":"revive","connection":1,"result":)";
  EXPECT_EQ(EventsSince(from), (std::vector<std::string>{
                                   R"(video_ads_loaded {"ad_type":"REWARDED"})",
                                   "video_ads_available " + attributes + R"("available"})",
                                   "video_ads_started " + attributes + R"("available"})",
                                   "video_ads_watch " + attributes + R"("watched"})",
                                   R"(rewarded_1 {"playtime_range":"[0..5]","internet":false})",
                               }));
  ASSERT_EQ(attribution->revenues.size(), 1u);
  EXPECT_EQ(attribution->revenues[0].revenue.revenue, 0.012);

  // A display failure names the network and the error.
  from = analytics->events.size();
  mediation->interstitial()->script.shows = {platform::ShowStep::DisplayFailure};
  mediation->interstitial()->MakeReady();
  Frame();
  ASSERT_EQ(AdsManager::ShowInter(&caller, nullptr, "level_end"), EResultCode::OK);
  Frame();
  auto events = EventsSince(from);
  EXPECT_NE(std::find(events.begin(), events.end(),
                      R"(ad_display_error {"network":"local","error_message":"display failed","error_code":"510",)"
                      R"("placement":"level_end"})"),
            events.end());
  EXPECT_EQ(events.back(), R"(inter_1 {"playtime_range":"[0..5]","internet":false})");
}

// Damaged scrambled records count as none: the services still start.
TEST_F(AnalyticsWiring, DamagedStoredRecordsDoNotStopTheAdsService) {
  engine::Prefs::SetString("afattrdataset2", "@@not base64@@");
  engine::Prefs::SetString("afrofdataset", game::XOREncryption::Encrypt("{\"monetizationNetworks\":7", "qvmz"));
  engine::Prefs::SetString("playtimedata", game::XOREncryption::Encrypt("[]", "qvmz"));
  MakeServices();
  EXPECT_TRUE(AdsManager::Ready());
  EXPECT_TRUE(log.Contains("[Quillfen] Stored record afattrdataset2 is unreadable", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("[Quillfen] Stored record afrofdataset is unreadable", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("[Quillfen] Stored record playtimedata is unreadable", engine::LogLevel::Warning));
  EXPECT_EQ(attribution->startCount, 1);
}

}  // namespace
