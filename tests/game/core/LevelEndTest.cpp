// What a level's end does, in order: events, payment, analytics.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "support/SentParams.h"
#include "support/ServicesFixture.h"

namespace {

using game::GameState;
using game::GameStateManager;

// The trace string comes from the base fixture and also holds the "event:" entries of analytics,
// so state, wallet and analytics can be compared in one sequence.
class LevelEnd : public testing_support::ServicesTest {
 protected:
  // The rating preference, the services and the scene come in this order, so that both the
  // preference and the services are in place when the level starts and sends its first event.
  void Start(int rated) {
    engine::Prefs::SetInt(GameStateManager::RATE_US, rated);
    MakeServices();
    LoadGameScene();
    Frame();
    gsm = GameStateManager::Instance();
    gsm->Victory.Subscribe([this] { trace += "Victory "; });
    gsm->Fail.Subscribe([this] { trace += "Fail "; });
    gsm->InputBlock.Subscribe([this](bool b) { trace += b ? "Block " : "Unblock "; });
    game::MoneyWallet::Instance()->DollarCountChanged.Subscribe([this](int v) { trace += "$" + std::to_string(v) + " "; });
    // Drops what the start recorded, so that a test's trace begins with the level's end.
    trace.clear();
  }
  GameStateManager* gsm = nullptr;
};

struct EndCase {
  GameState end;
  int rated;
  const char* expected;
};

TEST_F(LevelEnd, EventsPaymentAndAnalyticsInOrder) {
  const EndCase cases[] = {
      {GameState::Victory, 0, "Victory Block $900 event:level_finish "},
      {GameState::Victory, 1, "Victory Block $900 event:level_finish "},
      {GameState::Fail, 0, "Fail Block $750 event:level_finish "},
      {GameState::Fail, 1, "Fail Block $750 event:level_finish "},
  };
  for (const auto& c : cases) {
    Start(c.rated);
    gsm->ChangeState(c.end);
    gsm->ChangeState(c.end);  // the second has no effect
    EXPECT_EQ(trace, c.expected) << engine::EnumName(c.end) << " rated " << c.rated;
    RestartEngine();
    // The payment was saved to this file; left in place, the next case would start from 900
    // dollars and not 600.
    std::filesystem::remove(folder / "MoneyAndGems");
  }
}

TEST_F(LevelEnd, LevelEventsCarryTheirParametersInOrder) {
  game::Saver::Save(game::LevelSave{game::MapType::Green, false, 7, 6}, "Level");  // template 6: Green, EASY, NORMAL
  Start(1);
  std::erase_if(analytics->events, [](const auto& e) { return e.name.rfind("level_", 0) != 0; });  // the services' own
  ASSERT_FALSE(analytics->events.empty());
  EXPECT_EQ(analytics->events.front().name, "level_start");
  EXPECT_EQ(testing_support::ParamsOf(analytics->events.front()).dump(),
            R"({"level_number":6,"level_name":"06_Green","level_count":6,"level_diff":"EASY","level_loop":1,)"
            R"("level_random":0,"level_type":"NORMAL","game_mode":"classic"})");
  engine::Time::SetTimeScale(0);
  Advance(3);  // paused time does not count
  engine::Time::SetTimeScale(1);
  Advance(2.01);
  gsm->ChangeState(GameState::Victory);
  EXPECT_EQ(testing_support::ParamsOf(analytics->events.back()).dump(),
            R"({"level_number":6,"level_name":"06_Green","level_count":7,"level_diff":"EASY","level_loop":1,)"
            R"("level_random":0,"level_type":"NORMAL","game_mode":"classic","result":1,"time":2,"continue":0})");
}

TEST_F(LevelEnd, TheLevelLoopCountsLevelsNotTemplates) {
  game::Saver::Save(game::LevelSave{game::MapType::Green, false, 12, 6}, "Level");  // template 6 again
  Start(1);
  auto start = std::find_if(analytics->events.begin(), analytics->events.end(),
                            [](const auto& e) { return e.name == "level_start"; });
  ASSERT_NE(start, analytics->events.end());
  EXPECT_EQ(testing_support::ParamsOf(*start).value("level_loop", -1), 2);
}

TEST_F(LevelEnd, RateUsEvent) {
  Start(0);
  game::AnalyticsManager::Instance().SendRateUs(5);
  EXPECT_EQ(analytics->events.back().name, "rate_us");
  EXPECT_EQ(testing_support::ParamsOf(analytics->events.back()).dump(), R"({"show_reason":"new_player","rate_result":5})");
}

}  // namespace
