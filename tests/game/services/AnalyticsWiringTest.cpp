// The analytics side over the real ads service: the consent flow starts
// attribution once, the ad events reach product analytics, displayed ads bring
// their revenue and ad counts, and damaged stored records stop nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "game/services/AFAttributionSetup.h"
#include "game/services/PlaytimeDataSaver.h"
#include "game/services/XOREncryption.h"
#include "support/LoopbackHttpServer.h"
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
      out.push_back(analytics->events[i].name + " " + testing_support::ParamsOf(analytics->events[i]).dump());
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
  ASSERT_EQ(AdsManager::Instance().ShowRewarded(&caller, nullptr, "revive"), EResultCode::OK);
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
  ASSERT_EQ(AdsManager::Instance().ShowInter(&caller, nullptr, "level_end"), EResultCode::OK);
  Frame();
  auto events = EventsSince(from);
  EXPECT_NE(std::find(events.begin(), events.end(),
                      R"(ad_display_error {"network":"local","error_message":"display failed","error_code":"510",)"
                      R"("placement":"level_end"})"),
            events.end());
  EXPECT_EQ(events.back(), R"(inter_1 {"playtime_range":"[0..5]","internet":false})");
}

// A rewarded video asked for when none is loaded starts the internet check; the
// interstitial standing in for it is relabelled with the check's answer, also
// when the device has no network and the answer is known at once.
TEST_F(AnalyticsWiring, TheSubstitutedInterstitialCarriesTheInternetCheckAnswer) {
  struct Case {
    bool reachable;
    int httpStatus;
    int connection;
  };
  for (Case c : {Case{false, 200, 0}, Case{true, 404, 0}, Case{true, 200, 1}}) {
    // Each case on services of its own: the analytics manager listens to the
    // ads manager it was given.
    if (AdsManager::Exist()) {
      AdsManager::Destroy(false);
      game::AnalyticsManager::Destroy(false);
      Frame();
    }
    testing_support::LoopbackHttpServer server(c.httpStatus);
    internetCheckUrl = server.Url();
    reachability->reachable = c.reachable;
    MakeServices();
    SCOPED_TRACE(testing::Message() << c.reachable << " " << c.httpStatus);
    mediation->interstitial()->MakeReady();
    Frame();
    const std::size_t from = analytics->events.size();
    auto& caller = Make("caller");
    ASSERT_TRUE(AdsManager::Instance().ShowRewardedWithSubstitution(&caller, [](bool) {}, "revive"));
    auto relabelled = [&] {
      for (std::size_t i = from; i < analytics->events.size(); ++i)
        if (analytics->events[i].params.find("not_available") != std::string::npos) return true;
      return false;
    };
    for (int i = 0; i < 400 && !relabelled(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mediation->FinishShow();
    Frame();
    std::vector<std::string> adEvents;
    for (const std::string& e : EventsSince(from))
      if (e.rfind("video_ads_", 0) == 0 && e.rfind("video_ads_loaded", 0) != 0) adEvents.push_back(e);
    const std::string shown = R"({"ad_type":"interstitial","placement":"revive_i","connection":1,"result":"available"})";
    const std::string checked = R"({"ad_type":"interstitial","placement":"revive_i","connection":)" +
                                std::to_string(c.connection) + R"(,"result":"not_available"})";
    EXPECT_EQ(adEvents, (std::vector<std::string>{"video_ads_available " + shown, "video_ads_started " + shown,
                                                  "video_ads_available " + checked, "video_ads_watch " + checked}));
    const std::string last = EventsSince(from).back();
    EXPECT_EQ(last.rfind("inter_", 0), 0u) << last;
    EXPECT_NE(last.find(c.reachable ? R"("internet":true)" : R"("internet":false)"), std::string::npos) << last;
  }
}

// Damaged scrambled records count as none: the services still start.
TEST_F(AnalyticsWiring, DamagedStoredRecordsDoNotStopTheAdsService) {
  engine::Prefs::SetString("afattrdataset2", "@@not base64@@");
  engine::Prefs::SetString("afrofdataset", game::XOREncryption::Encrypt("{\"monetizationNetworks\":7", "qvmz"));
  engine::Prefs::SetString("playtimedata", game::XOREncryption::Encrypt("[]", "qvmz"));
  MakeServices();
  EXPECT_TRUE(AdsManager::Instance().Ready());
  EXPECT_TRUE(log.Contains("[Quillfen] Stored record afattrdataset2 is unreadable", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("[Quillfen] Stored record afrofdataset is unreadable", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("[Quillfen] Stored record playtimedata is unreadable", engine::LogLevel::Warning));
  EXPECT_EQ(attribution->startCount, 1);
}

}  // namespace
