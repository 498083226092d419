#include "game/services/ICDData.h"

#include <gtest/gtest.h>

#include <chrono>

#include "game/services/PlaytimeDataSaver.h"
#include "support/DataEngineFixture.h"

namespace {

using game::ICDData;
using game::PlaytimeDataSaver;

class CooldownGateTest : public testing_support::DataEngineTest {
 protected:
  CooldownGateTest() {
    saver = &Make("Playtime").AddComponent<PlaytimeDataSaver>();
    Frame();  // the saver takes a fresh record at start
  }
  /// Advances the play clock to `seconds`.
  void PlayUntil(double seconds) { Advance(seconds - saver->TimeUnscaled()); }
  void InstalledAgo(double seconds) {
    saver->Data()->installDate =
        game::UtcNow() - std::chrono::duration_cast<game::UtcTime::duration>(std::chrono::duration<double>(seconds));
  }
  static ICDData Rules(int general, int session, int between) {
    ICDData rules;
    rules.cooldownGeneral = general;
    rules.cooldownSession = session;
    rules.cooldownBetween = between;
    return rules;
  }

  PlaytimeDataSaver* saver = nullptr;
};

TEST_F(CooldownGateTest, SessionAndBetweenRulesCountThePlayClock) {
  ICDData rules = Rules(0, 30, 30);
  PlayUntil(29.9);
  EXPECT_FALSE(rules.IsShowConditionsMet(0, saver));
  EXPECT_GT(rules.CooldownLeft(0, saver), 0.0f);
  PlayUntil(31);
  EXPECT_TRUE(rules.IsShowConditionsMet(0, saver));
  EXPECT_EQ(rules.CooldownLeft(0, saver), 0.0f);

  // The gap after the last ad is strictly greater than the between cooldown.
  float last = saver->TimeUnscaled();
  PlayUntil(last + 29.95);
  EXPECT_FALSE(rules.IsShowConditionsMet(last, saver));
  PlayUntil(last + 30.2);
  EXPECT_TRUE(rules.IsShowConditionsMet(last, saver));
  // A gap of exactly the cooldown is not enough (between 32 and 64 s the
  // float differences below are exact).
  float now = saver->TimeUnscaled();
  ASSERT_TRUE(now >= 32 && now < 64) << now;
  EXPECT_FALSE(rules.IsShowConditionsMet(now - 30.0f, saver));
  EXPECT_TRUE(rules.IsShowConditionsMet(now - 30.25f, saver));
}

// The rows show which clock a general cooldown uses: 1 and values from 3600 up wait on the wall
// clock since install, 2 to 3599 on lifetime play. For example 3599 with 3560 s of earlier play
// gives 3560 + 40 = 3600 and passes, while 3500 + 40 = 3540 fails although the install is 9000 s
// old.
TEST_F(CooldownGateTest, GeneralCooldownCountsPlayOrWallClockByItsSize) {
  struct Case {
    int general;
    double previousPlay;  // lifetime play before this run
    double installedAgo;  // wall clock since install
    bool allowed;
  };
  // The play clock stands at 40 s in every case.
  const Case cases[] = {
      {0, 0, 0, true},         {1, 0, 0.5, false},    {1, 0, 2, true},
      {2, 0, 0, true},         {100, 0, 5000, false}, {100, 70, 0, true},
      {3599, 3560, 0, true},   {3599, 3500, 9000, false},
      {3600, 99999, 10, false}, {3600, 0, 3601, true}, {7200, 0, 7000, false},
  };
  PlayUntil(40);
  for (const Case& c : cases) {
    // The clock stays at 40 s through the loop, so a case differs from the one before only by
    // these two record fields and its rule.
    saver->Data()->prevSessionsPlaytime = c.previousPlay;
    InstalledAgo(c.installedAgo);
    ICDData rules = Rules(c.general, 0, 0);
    SCOPED_TRACE(c.general);
    EXPECT_EQ(rules.IsShowConditionsMet(0, saver), c.allowed);
    // The time left agrees with the gate on whether the general rule still waits.
    EXPECT_EQ(rules.CooldownLeft(0, saver) > 0, !c.allowed);
  }
}

// A default UtcTime stands for no known install date. The three values all belong to the wall
// clock rule, which then counts as met and leaves no wait.
TEST_F(CooldownGateTest, UnknownInstallDateMeetsTheWallClockRule) {
  saver->Data()->installDate = {};
  for (int general : {1, 3600, 100000}) {
    EXPECT_TRUE(Rules(general, 0, 0).IsShowConditionsMet(0, saver));
    EXPECT_EQ(Rules(general, 0, 0).CooldownLeft(0, saver), 0.0f);
  }
}

TEST_F(CooldownGateTest, CooldownLeftTakesTheLongerWait) {
  saver->Data()->prevSessionsPlaytime = 0;
  PlayUntil(10);
  // General (play) 100 s leaves 90 s; the session's 50 s leaves 40 s.
  EXPECT_NEAR(Rules(100, 50, 30).CooldownLeft(0, saver), 90.0f, 0.01f);
  // General 20 s leaves 10 s and session 50 s leaves 40 s, so the longer wait of 40 s is the
  // answer.
  EXPECT_NEAR(Rules(20, 50, 30).CooldownLeft(0, saver), 40.0f, 0.01f);
  // Session over: the between cooldown after the last ad at 5 s.
  EXPECT_NEAR(Rules(0, 0, 30).CooldownLeft(5.0f, saver), 25.0f, 0.01f);
}

// The flag is read from the record on each call, so the same rules object changes its answer once
// the record changes.
TEST_F(CooldownGateTest, TutorialRuleWaitsForTheFlag) {
  ICDData rules = Rules(0, 0, 0);
  rules.tutorialRequired = true;
  EXPECT_FALSE(rules.IsShowConditionsMet(0, saver));
  saver->Data()->tutorialComplete = true;
  EXPECT_TRUE(rules.IsShowConditionsMet(0, saver));
}

// Without a saver there is no record to ask, so the general, session and tutorial rules drop out
// although they are set to block. At 50 s an ad at 0 lies more than 30 s back and passes, while
// one at 30 s lies only 20 s back and fails. An error is logged as well.
TEST_F(CooldownGateTest, WithoutPlaytimeOnlyTheBetweenRuleDecides) {
  ICDData rules = Rules(100000, 100000, 30);
  rules.tutorialRequired = true;
  PlayUntil(50);
  EXPECT_TRUE(rules.IsShowConditionsMet(0, nullptr));
  EXPECT_FALSE(rules.IsShowConditionsMet(30, nullptr));
  EXPECT_TRUE(log.sink().Contains("This is Wrong! PlaytimeDataSaver is NULL!", engine::LogLevel::Error));
}

// Pins the defaults together with the exact text, including its uneven spacing after the commas.
TEST(ICDDataText, ShowsEveryRule) {
  ICDData rules;
  rules.icdSource = game::ICDSource::NON_ORGANIC;
  EXPECT_EQ(rules.ToString(),
            "cooldownGeneral = 0, cooldownSession = 30, cooldownBetween = 30,tutorialRequiredFlag = False, "
            "icdSource = NON_ORGANIC");
}

TEST_F(CooldownGateTest, ClockSkipsTheFrameAfterFocusComesBack) {
  PlayUntil(10);
  saver->OnApplicationFocus(false);
  float before = saver->TimeUnscaled();
  Frame();
  EXPECT_EQ(saver->TimeUnscaled(), before);
  Frame();
  EXPECT_GT(saver->TimeUnscaled(), before);
}

}  // namespace
