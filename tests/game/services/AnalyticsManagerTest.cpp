#include "game/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Enum.h"
#include "engine/storage/DataFolder.h"
#include "platform/FakeProductAnalytics.h"
#include "platform/LocalProductAnalytics.h"
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/services/AppMetricaComp.h"
#include "game/services/AppsFlyerComp.h"
#include "game/services/PlaytimeDataSaver.h"
#include "platform/FakeAttribution.h"
#include "support/DataEngineFixture.h"
#include "support/SentParams.h"

namespace {

using game::AnalyticsManager;
using game::AnalyticsParams;

// The enumerator names matter, because an enum parameter is sent as its name: MINIBOSS goes out as
// the text "MINIBOSS", not as 2.
SF_ENUM(Difficulty, EASY = 0, HARD = 1, MINIBOSS = 2)

class AnalyticsManagerTest : public testing_support::DataEngineTest {
 protected:
  /// The analytics object as the loader builds it; null platforms: the local ones.
  engine::GameObject& MakeAnalytics(std::shared_ptr<platform::FakeProductAnalytics> metrica = nullptr,
                                    std::shared_ptr<platform::FakeAttribution> attribution = nullptr) {
    auto& g = Make("AnalyticsManager");
    g.AddComponent<game::AppMetricaComp>(metrica);
    g.AddComponent<game::AppsFlyerComp>(attribution);
    // The manager goes on last, when both platform components are already on the object.
    g.AddComponent<AnalyticsManager>();
    return g;
  }
};

// A component injected where no manager is bound gets the null service: its
// events are dropped, the missing manager is reported once, and no manager is
// made on demand.
TEST_F(AnalyticsManagerTest, WithoutAManagerEventsAreDroppedWithOneLine) {
  constexpr const char* MISSING = "[Quillfen] Analytics Manager doesn't exist!";
  auto& saver = Make("Playtime").AddComponent<game::PlaytimeDataSaver>();
  InjectAll();
  Frame();
  saver.OnAdWatched(true);
  EXPECT_TRUE(log.Contains(MISSING, engine::LogLevel::Error));
  saver.OnAdWatched(false);
  game::AnalyticsService& analytics = AnalyticsManager::Instance();
  EXPECT_EQ(&analytics, &game::AnalyticsService::Null());
  analytics.CustomEvent("level_start", {{"level", 1}}, true);
  analytics.SendRateUs(5);
  int missing = 0;
  for (const auto& line : log.lines()) missing += line.text == MISSING;
  EXPECT_EQ(missing, 1);
  EXPECT_FALSE(AnalyticsManager::Exist());
  EXPECT_FALSE(engine::FileExists(platform::LocalProductAnalytics::FilePath()));
}

TEST_F(AnalyticsManagerTest, ParametersReachTheLocalFileInOrderAsExactJson) {
  MakeAnalytics();
  AnalyticsParams params{{"level", 12}, {"difficulty", Difficulty::MINIBOSS}, {"ratio", 0.1f}};
  params.Set("won", true).Set("map", "Desert").Set("level", 13);  // a reused name keeps its place
  params.Set("odd", static_cast<Difficulty>(9));
  AnalyticsManager::Instance().CustomEvent("level_finish", params, false);
  params.Clear();  // the event was copied during the call
  AnalyticsManager::Instance().CustomEvent("banner_shown", {}, true);
  AnalyticsManager::Instance().CustomEvent("LevelPlayInit", {{"init_success", nullptr}, {"time", 2.5}}, false);

  EXPECT_EQ(testing_support::ReadRaw(platform::LocalProductAnalytics::FilePath()),
            R"({"event":"level_finish","params":{"level":13,"difficulty":"MINIBOSS","ratio":0.1,)"
            R"("won":true,"map":"Desert","odd":"9"},"flush":false})"
            "\n"
            R"({"event":"banner_shown","params":{},"flush":true})"
            "\n"
            R"({"event":"LevelPlayInit","params":{"init_success":null,"time":2.5},"flush":false})"
            "\n");
  EXPECT_FALSE(log.Contains("", engine::LogLevel::Error));
}

TEST_F(AnalyticsManagerTest, AnUnwritableFileIsLoggedAndNothingThrows) {
  std::filesystem::create_directories(platform::LocalProductAnalytics::FilePath());  // a folder in its place
  MakeAnalytics();
  AnalyticsManager::Instance().CustomEvent("level_start", {{"level", 1}}, false);
  EXPECT_TRUE(log.Contains("Could not write analytics event level_start", engine::LogLevel::Error));
}

TEST_F(AnalyticsManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsSending) {
  auto first = std::make_shared<platform::FakeProductAnalytics>();
  MakeAnalytics(first);
  engine::Ref<engine::GameObject> duplicate = Make("AnalyticsManager2");
  duplicate->AddComponent<AnalyticsManager>();
  EXPECT_TRUE(log.Contains("Already have Analytics on scene!", engine::LogLevel::Error));
  Frame();
  EXPECT_FALSE(duplicate);

  AnalyticsManager::Instance().CustomEvent("rate_us", {{"rate_result", 5}}, true);
  EXPECT_EQ(first->activateCount, 1);
  ASSERT_EQ(first->events.size(), 1u);
  EXPECT_EQ(first->events[0].name, "rate_us");
  EXPECT_EQ(testing_support::ParamsOf(first->events[0]).dump(), R"({"rate_result":5})");
  EXPECT_TRUE(first->events[0].flush);
}

// Whatever a parameter holds, the event's line stays one JSON object.
TEST_F(AnalyticsManagerTest, EveryParameterGivesValidJson) {
  MakeAnalytics();
  AnalyticsParams params{{"half", 0.5f},
                         {"nan", std::nan("")},
                         {"inf", -std::numeric_limits<float>::infinity()},
                         {"bad\xff", "text \xc3 cut"},
                         {"quote", "a \"b\"\n"}};
  AnalyticsManager::Instance().CustomEvent("odd", params, false);
  std::string line = testing_support::ReadRaw(platform::LocalProductAnalytics::FilePath());
  auto json = nlohmann::json::parse(line);
  EXPECT_EQ(json["params"].dump(),
            "{\"bad\xEF\xBF\xBD\":\"text \xEF\xBF\xBD cut\","
            R"("half":0.5,"inf":null,"nan":null,"quote":"a \"b\"\n"})");
  EXPECT_NE(line.find(R"("params":{"half":0.5,"nan":null,"inf":null,)"), std::string::npos) << line;
}

TEST_F(AnalyticsManagerTest, WithoutTheProductAnalyticsAdapterTheEventIsDropped) {
  Make("AnalyticsManager").AddComponent<AnalyticsManager>();
  AnalyticsManager::Instance().CustomEvent("level_start", {{"level", 1}}, false);
  EXPECT_TRUE(log.Contains("[Quillfen] AppMetricaComp doesn't exist here!", engine::LogLevel::Error));
}

TEST_F(AnalyticsManagerTest, InitStartsAttributionOnceAndSaysSoTheSecondTime) {
  auto attribution = std::make_shared<platform::FakeAttribution>();
  AnalyticsManager& manager = *MakeAnalytics(nullptr, attribution).GetComponent<AnalyticsManager>();
  manager.Init();
  EXPECT_TRUE(log.Contains("[Quillfen] AppMetrica is INITIALIZED!"));
  EXPECT_TRUE(log.Contains("[Quillfen] AppsFlyer is INITIALIZED!"));
  // The second call must leave the start count at 1 and log an error instead of starting
  // attribution again.
  manager.Init();
  EXPECT_EQ(attribution->startCount, 1);
  EXPECT_TRUE(log.Contains(
      "[Quillfen] Analytics is trying to initialize for the second time. Check if there is a logic error!",
      engine::LogLevel::Error));
}

TEST_F(AnalyticsManagerTest, DebugLinesListEachParameter) {
  auto& g = MakeAnalytics();
  g.GetComponent<game::AppMetricaComp>()->m_debugLogsOnDevice = true;
  AnalyticsManager::Instance().CustomEvent("LevelPlayInit", {{"init_success", nullptr}, {"won", true}, {"ratio", 0.25}},
                                           false);
  EXPECT_TRUE(log.Contains("Event: LevelPlayInit and params: \ninit_success: null\nwon: True\nratio: 0.25"));
}

}  // namespace
