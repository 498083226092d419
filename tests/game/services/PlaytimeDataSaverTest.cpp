#include "game/services/PlaytimeDataSaver.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaComp.h"
#include "platform/FakeProductAnalytics.h"
#include "support/DataEngineFixture.h"
#include "support/SentParams.h"

namespace {

using game::PlaytimeData;
using game::PlaytimeDataSaver;

class PlaytimeDataSaverTest : public testing_support::DataEngineTest {
 protected:
  /// The analytics object, then the saver over `stored` (none: a fresh install).
  void MakeSaver(std::optional<PlaytimeData> stored = std::nullopt) {
    if (stored) PlaytimeDataSaver::SetSavedData(*stored);
    auto& a = Make("AnalyticsManager");
    a.AddComponent<game::AppMetricaComp>(analytics);
    a.AddComponent<game::AnalyticsManager>();
    saver = &Make("AdsManager").AddComponent<PlaytimeDataSaver>();
    InjectKept();
    InjectAll();
    Frame();  // start: the record is read
  }
  static PlaytimeData Played(double seconds) {
    PlaytimeData data;
    data.prevSessionsPlaytime = seconds;
    return data;
  }
  /// (threshold, flushed) of the "playtime" events so far.
  std::vector<std::pair<int, bool>> Milestones() const {
    std::vector<std::pair<int, bool>> out;
    for (const auto& e : analytics->events)
      if (e.name == "playtime") out.emplace_back(testing_support::ParamsOf(e)["time"].get<int>(), e.flush);
    return out;
  }
  void AwayFor(double seconds) {
    eng->SetApplicationFocus(false);
    static_cast<engine::VirtualClock&>(eng->clock()).Advance(seconds);
    eng->SetApplicationFocus(true);
    Frame();
  }

  // Shared with the analytics component, so the tests can read here what it sent.
  std::shared_ptr<platform::FakeProductAnalytics> analytics = std::make_shared<platform::FakeProductAnalytics>();
  PlaytimeDataSaver* saver = nullptr;
};

// MakeSaver already ran one frame, so 4.9 s still falls short of 5 s and another 0.2 s crosses it.
// The long run of 200 s then passes 15, 60 and 180, each reported once and in order, the last two
// with a flush.
TEST_F(PlaytimeDataSaverTest, AFreshInstallReportsEachThresholdAndFlushesFromSixtySeconds) {
  MakeSaver();
  EXPECT_NE(saver->Data()->installDate, game::UtcTime{});
  Advance(4.9);
  EXPECT_TRUE(Milestones().empty());
  Advance(0.2);
  EXPECT_EQ(Milestones(), (std::vector<std::pair<int, bool>>{{5, false}}));
  Advance(200);
  EXPECT_EQ(Milestones(), (std::vector<std::pair<int, bool>>{{5, false}, {15, false}, {60, true}, {180, true}}));
}

// The first saver of the run owns the clock: a later one neither counts nor reports.
TEST_F(PlaytimeDataSaverTest, OnlyTheFirstSaverRunsTheClock) {
  MakeSaver();
  Advance(2);
  auto& second = Make("Second").AddComponent<PlaytimeDataSaver>();
  InjectAll();
  Advance(4);
  EXPECT_EQ(second.TimeUnscaled(), 0.0f);
  EXPECT_GT(saver->TimeUnscaled(), 5.9f);
  EXPECT_EQ(Milestones(), (std::vector<std::pair<int, bool>>{{5, false}}));
}

// Once the owner is gone, a saver made while it lived still stands aside; the
// next one made binds itself and runs the clock from 0.
TEST_F(PlaytimeDataSaverTest, AfterTheOwnerGoesTheNextSaverMadeRunsTheClock) {
  MakeSaver();
  auto& waiting = Make("Waiting").AddComponent<PlaytimeDataSaver>();
  InjectAll();
  Frame();
  engine::Destroy(saver->gameObject());
  Frame();
  auto& next = Make("Next").AddComponent<PlaytimeDataSaver>();
  InjectAll();
  Advance(2);
  EXPECT_EQ(waiting.TimeUnscaled(), 0.0f);
  EXPECT_GT(next.TimeUnscaled(), 1.9f);
}

// With 100 s loaded, the thresholds 5, 15 and 60 lie behind and are not sent again. The next one,
// 180, is due after 80 s of this run.
TEST_F(PlaytimeDataSaverTest, EarlierPlayMovesTheNextThreshold) {
  MakeSaver(Played(100));
  EXPECT_EQ(saver->GetNextInRange(), 180);
  Advance(79.9);
  EXPECT_TRUE(Milestones().empty());
  Advance(0.2);
  EXPECT_EQ(Milestones(), (std::vector<std::pair<int, bool>>{{180, true}}));
}

// The last threshold is 108000 s, so 200000 s of play leaves none, which is shown by -1.
TEST_F(PlaytimeDataSaverTest, PastTheLastThresholdNothingMoreIsReported) {
  MakeSaver(Played(200000));
  EXPECT_EQ(saver->GetNextInRange(), -1);
  Advance(10);
  EXPECT_TRUE(Milestones().empty());
}

TEST_F(PlaytimeDataSaverTest, TimeAwayIsNotPlayTime) {
  MakeSaver();
  Advance(10);
  float before = saver->TimeUnscaled();
  AwayFor(3600);
  EXPECT_NEAR(saver->TimeUnscaled(), before, 1e-4);
  Frame();
  EXPECT_NEAR(saver->TimeUnscaled(), before + 1.0 / 60, 1e-4);
}

// Each save holds the loaded play time plus this run's whole clock.
TEST_F(PlaytimeDataSaverTest, SavingTwiceCountsNothingTwice) {
  MakeSaver(Played(100));
  Advance(10);
  // Losing focus is what writes the save. The second loss must give 100 + 15 = 115; adding the
  // whole clock to the already saved 110 would give 125.
  eng->SetApplicationFocus(false);
  double first = PlaytimeDataSaver::SavedData().prevSessionsPlaytime;
  eng->SetApplicationFocus(true);
  Advance(5);
  eng->SetApplicationFocus(false);
  double second = PlaytimeDataSaver::SavedData().prevSessionsPlaytime;
  EXPECT_NEAR(first, 110, 0.05);
  EXPECT_NEAR(second, 115, 0.05);
  // The live record keeps the loaded value, which is what lets each save start from the same base.
  EXPECT_DOUBLE_EQ(saver->Data()->prevSessionsPlaytime, 100);
}

TEST_F(PlaytimeDataSaverTest, AdCountsGoUpToTwentyThenTwentyPlus) {
  PlaytimeData stored = Played(100);
  stored.rewardsCounter = 19;
  MakeSaver(stored);
  saver->OnAdWatched(true);
  saver->OnAdWatched(true);
  saver->OnAdWatched(true);
  saver->OnAdWatched(false);
  std::vector<std::string> names;
  for (const auto& e : analytics->events) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"rewarded_20", "rewarded_20+", "rewarded_20+", "inter_1"}));
  EXPECT_EQ(testing_support::ParamsOf(analytics->events[0]).dump(), R"({"playtime_range":"[60..180]","internet":true})");
  EXPECT_FALSE(analytics->events[0].flush);
  EXPECT_EQ(saver->Data()->rewardsCounter, 22);
}

// The lower bound belongs to its range, so 5 gives "[5..15]". One frame on the clock adds about
// 0.017 s, so 4.9 and 107999.5 still stay below the next bound. From 108000 on, one open-ended
// text is used.
TEST_F(PlaytimeDataSaverTest, RangeTexts) {
  const std::pair<double, const char*> cases[] = {
      {0, "[0..5]"}, {4.9, "[0..5]"}, {5, "[5..15]"}, {100, "[60..180]"},
      {107999.5, "[72000..108000]"}, {108000, ">108000]"}, {200000, ">108000]"}};
  MakeSaver();  // its clock stands at one frame
  for (auto [played, text] : cases) {
    saver->SetData(Played(played));
    EXPECT_EQ(saver->GetRangeString(), text) << played;
  }
}

}  // namespace
