#include <gtest/gtest.h>

#include <string>

#include "engine/storage/KeyValueStore.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "game/vehicle/GoldVehicleManager.h"
#include "support/GameFixture.h"

namespace {

using game::GameState;
using game::GameStateManager;

class GameStateTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    LoadGameScene();
    Frame();
    gsm = GameStateManager::Instance();
    ASSERT_NE(gsm, nullptr);
  }
  void Record() {
    gsm->Victory.Subscribe([this] { trace += "Victory "; });
    gsm->Fail.Subscribe([this] { trace += "Fail "; });
    gsm->InputBlock.Subscribe([this](bool b) { trace += b ? "Block " : "Unblock "; });
    gsm->HideUnits.Subscribe([this](bool b) { trace += b ? "Hide " : "Show "; });
    gsm->AttackStarted.Subscribe([this] { trace += "Attack "; });
    game::MoneyWallet::Instance()->DollarCountChanged.Subscribe([this](int v) { trace += "$" + std::to_string(v) + " "; });
    game::MoneyWallet::Instance()->GemCountChanged.Subscribe([this](int v) { trace += "G" + std::to_string(v) + " "; });
  }
  GameStateManager* gsm = nullptr;
  std::string trace;
};

struct RewardRow {
  int level, win, loss;
};

TEST_F(GameStateTest, RewardsOfTheFirstTenLevelsCarryThePreviousReward) {
  const RewardRow rows[] = {{1, 300, 150},  {2, 400, 200},  {3, 500, 250},   {4, 600, 300},   {5, 700, 350},
                            {6, 900, 450},  {7, 1100, 550}, {8, 1300, 650},  {9, 1600, 800},  {10, 1900, 950}};
  auto& levels = *game::LevelManager::Instance();
  for (const auto& row : rows) {
    ASSERT_EQ(levels.GetLevel(), row.level);
    EXPECT_EQ(gsm->RewardAmount(false), row.loss) << "level " << row.level;
    EXPECT_EQ(gsm->RewardAmount(true), row.win) << "level " << row.level;
    // The reward of this level is stored before the level goes up, because the next amount builds
    // on it: 300 on level 1 leads to 400 on level 2.
    gsm->PreviousRewardUpdate();
    levels.IncreaseLevel();
  }
}

TEST_F(GameStateTest, CappedRewardPaysTheRoundedCapPlusAHundred) {
  gsm->economicSO.maxDollarReward = 1234;
  engine::Prefs::SetInt(GameStateManager::PREVIOUS_REWARD_KEY, 1200);
  game::LevelManager::Instance()->LoadNeededLevel(100000);  // far past the cap; no overflow either
  Frame();
  gsm = GameStateManager::Instance();
  gsm->economicSO.maxDollarReward = 1234;
  // The cap of 1234 is rounded to 1200 and 100 is added, which makes 1300.
  EXPECT_EQ(gsm->RewardAmount(true), 1300);
}

TEST_F(GameStateTest, StatesRaiseTheirEventsInOrder) {
  Record();
  gsm->ChangeState(GameState::UpgradeMenu);
  gsm->ChangeState(GameState::PrepareToBattle);
  gsm->ChangeState(GameState::Battle);
  EXPECT_EQ(trace, "Hide Block Show Unblock Attack ");
}

TEST_F(GameStateTest, FirstVictoryPaysAtOnceAndNothingChangesAfterIt) {
  Record();
  gsm->ChangeState(GameState::Battle);
  trace.clear();
  gsm->ChangeState(GameState::Victory);
  EXPECT_EQ(trace, "Victory Block $900 ");  // 600 at start + 300
  gsm->ChangeState(GameState::Victory);
  gsm->ChangeState(GameState::Fail);
  EXPECT_EQ(trace, "Victory Block $900 ");
  EXPECT_EQ(gsm->CurrentState(), GameState::Victory);
}

TEST_F(GameStateTest, FailPaysHalfTheRoundedWinReward) {
  Record();
  gsm->ChangeState(GameState::Fail);
  // Level 1 pays 150 for a loss, half of 300, so 600 becomes 750.
  EXPECT_EQ(trace, "Fail Block $750 ");
}

TEST_F(GameStateTest, WonBonusLevelPaysFiveTimesAndGemsAndClearsTheFlagWhateverTheRateUsAnswer) {
  for (int rated : {1, 0}) {
    engine::Prefs::SetInt(GameStateManager::RATE_US, rated);
    // Level and map 6 come right after a mini-boss level, the place where a loaded record may keep
    // its bonus flag.
    game::Saver::Save(game::LevelSave{game::MapType::Sand, true, 6, 6}, "Level");
    LoadGameScene();
    Frame();
    gsm = GameStateManager::Instance();
    ASSERT_TRUE(game::LevelManager::Instance()->IsBonusLevel());
    auto& wallet = *game::MoneyWallet::Instance();
    int dollars = wallet.DollarCount(), gems = wallet.GemCount();
    gsm->ChangeState(GameState::Victory);
    // Read after the payment, this matches only if the victory leaves the stored reward base
    // alone. A win of 900 would mean 4500 dollars and 450 gems for a rated player, and 900 dollars
    // at this point for an unrated one.
    int win = gsm->RewardAmount(true);
    if (rated) {
      EXPECT_EQ(wallet.DollarCount() - dollars, 5 * win);
      EXPECT_EQ(wallet.GemCount() - gems, win / 2);
    } else {
      EXPECT_EQ(wallet.DollarCount() - dollars, win);
    }
    EXPECT_FALSE(game::LevelManager::Instance()->GetLevelSave().isBonusLevel) << "rated " << rated;
  }
}

TEST_F(GameStateTest, EachEndRaisesTheGoldVehicleChanceByItsOwnStepAndSavesIt) {
  struct Row {
    GameState end;
    int step;
  };
  const Row rows[] = {{GameState::Victory, 25}, {GameState::Fail, 100}};
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::EnumName(row.end));
    LoadGameScene();
    Advance(0.5);
    gsm = GameStateManager::Instance();
    auto* gold = engine::FindFirstObjectOfType<game::GoldVehicleManager>();
    ASSERT_NE(gold, nullptr);
    const int before = gold->Chance();
    gsm->ChangeState(GameState::Battle);
    gsm->ChangeState(row.end);
    EXPECT_EQ(gold->Chance(), before + row.step);
    EXPECT_EQ(testing_support::ReadRaw(folder / "GoldPanelShowChance.json"),
              "{\"chance\":" + std::to_string(before + row.step) + "}");
  }
}

}  // namespace
