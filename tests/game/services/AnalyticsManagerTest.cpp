#include "game/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Enum.h"
#include "engine/storage/DataFolder.h"
#include "platform/FakeProductAnalytics.h"
#include "platform/LocalProductAnalytics.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace {

using game::AnalyticsManager;
using game::AnalyticsParams;

SF_ENUM(Difficulty, EASY = 0, HARD = 1, MINIBOSS = 2)

class AnalyticsManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    folder = testsupport::UniqueTempFolder();
    engine::DataFolder::Set(folder);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
};

TEST_F(AnalyticsManagerTest, WithoutAManagerTheEventIsDroppedWithALine) {
  AnalyticsManager::CustomEvent("level_start", {{"level", 1}}, true);
  EXPECT_TRUE(log.Contains("[Quillfen] Analytics Manager doesn't exist!", engine::LogLevel::Error));
  EXPECT_FALSE(engine::FileExists(platform::LocalProductAnalytics::FilePath()));
}

TEST_F(AnalyticsManagerTest, ParametersReachTheLocalFileInOrderAsExactJson) {
  Make("AnalyticsManager").AddComponent<AnalyticsManager>();
  AnalyticsParams params{{"level", 12}, {"difficulty", Difficulty::MINIBOSS}, {"ratio", 0.1f}};
  params.Set("won", true).Set("map", "Desert").Set("level", 13);  // a reused name keeps its place
  params.Set("odd", static_cast<Difficulty>(9));
  AnalyticsManager::CustomEvent("level_finish", params, false);
  params.Clear();  // the event was copied during the call
  AnalyticsManager::CustomEvent("banner_shown", {}, true);
  AnalyticsManager::CustomEvent("LevelPlayInit", {{"init_success", nullptr}, {"time", 2.5}}, false);

  EXPECT_EQ(testsupport::ReadRaw(platform::LocalProductAnalytics::FilePath()),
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
  Make("AnalyticsManager").AddComponent<AnalyticsManager>();
  AnalyticsManager::CustomEvent("level_start", {{"level", 1}}, false);
  EXPECT_TRUE(log.Contains("Could not write analytics event level_start", engine::LogLevel::Error));
}

TEST_F(AnalyticsManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsSending) {
  auto first = std::make_shared<platform::FakeProductAnalytics>();
  auto second = std::make_shared<platform::FakeProductAnalytics>();
  Make("AnalyticsManager").AddComponent<AnalyticsManager>(first);
  engine::Ref<engine::GameObject> duplicate = Make("AnalyticsManager2");
  duplicate->AddComponent<AnalyticsManager>(second);
  EXPECT_TRUE(log.Contains("Already have Analytics on scene!", engine::LogLevel::Error));
  Frame();
  EXPECT_FALSE(duplicate);

  AnalyticsManager::CustomEvent("rate_us", {{"rate_result", 5}}, true);
  EXPECT_EQ(first->activateCount, 1);
  EXPECT_EQ(second->activateCount, 0);
  ASSERT_EQ(first->events.size(), 1u);
  EXPECT_EQ(first->events[0].name, "rate_us");
  EXPECT_EQ(first->events[0].params.dump(), R"({"rate_result":5})");
  EXPECT_TRUE(first->events[0].flush);
  EXPECT_TRUE(second->events.empty());
}

}  // namespace
