#include "game/core/GameStateManager.h"

#include <algorithm>

#include "engine/storage/KeyValueStore.h"
#include "game/core/Extensions.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/core/WindowsManager.h"

namespace game {

void GameStateManager::Inject(engine::Container& c) {
  levelManager = c.Resolve<LevelManager>();
  windowsManager = c.Resolve<WindowsManager>();
  moneyWallet = c.Resolve<MoneyWallet>();
}

Level* GameStateManager::CurrentLevel() const { return levelManager ? levelManager->CurrentLevel() : nullptr; }

void GameStateManager::Start() {
  ChangeState(GameState::PrepareToBattle);
  LevelStarted();
}

void GameStateManager::ChangeState(GameState newState) {
  // A fail that arrives after a victory, or the reverse, is ignored and can't pay a second reward.
  if (currentState == GameState::Victory || currentState == GameState::Fail) return;
  // Set before any event is raised, so listeners see the new state and a nested ChangeState is
  // checked against it.
  currentState = newState;
  switch (newState) {
    case GameState::PrepareToBattle:
      InputBlock(true);
      HideUnits(false);
      break;
    case GameState::UpgradeMenu:
      HideUnits(true);
      break;
    case GameState::Battle:
      InputBlock(false);
      AttackStarted();
      break;
    case GameState::Victory:
      OnVictory();
      break;
    case GameState::Fail:
      OnFail();
      break;
    case GameState::Pause:
      break;
  }
}

void GameStateManager::OnVictory() {
  Victory();
  InputBlock(true);
  Level* level = CurrentLevel();
  const bool bonus = level && level->levelType == LevelType::BONUS_KAIJU;
  // A won bonus level is over before anything is paid for it: a run killed
  // between the writes loses the payment rather than replaying the bonus
  // level and paying it twice.  Whatever the rate-us answer, or a first-run
  // player would be sent to the bonus level again, on the wrong map.
  if (bonus && levelManager) levelManager->SetBonusLevelToNext(false);
  LevelEnded(true);
  if (engine::Prefs::GetInt(RATE_US, 0) > 0) {
    int a = RewardAmount(true);
    if (bonus) {
      PayDollars(Extensions::ToIntClamped(5.0 * a));
      PayGems(RewardAmount(true) / 2);
      SwapWindow(WindowType::BonusLevelVictory, victoryDelay);
    } else {
      PayDollars(a);
      SwapWindow(WindowType::Complete, victoryDelay);
    }
  } else {
    SwapWindow(WindowType::RateUs, 0);
    PayDollars(RewardAmount(true));
  }
  LevelFinished(true);
}

void GameStateManager::OnFail() {
  Fail();
  InputBlock(true);
  LevelEnded(false);
  if (engine::Prefs::GetInt(RATE_US, 0) > 0)
    SwapWindow(WindowType::Fail, failDelay);
  else
    SwapWindow(WindowType::RateUs, 0);
  PayDollars(RewardAmount(false));
  LevelFinished(false);
}

void GameStateManager::PayDollars(int amount) {
  if (MoneyWallet* wallet = moneyWallet.get()) wallet->Add(amount, MoneyType::Dollar);
}

void GameStateManager::PayGems(int amount) {
  if (MoneyWallet* wallet = moneyWallet.get()) wallet->Add(amount, MoneyType::Gem);
}

int GameStateManager::RewardAmount(bool isWin) {
  const long long L = levelManager ? levelManager->GetLevel() : 1;
  float p = static_cast<float>(static_cast<double>(L) * static_cast<double>(L));
  // Level 10 gives 1600 + 20 + 300 = 1920. If the cap allows it, that rounds to 1900, and with the
  // default coefficients a loss pays 950.
  float bf = p * 16.0f + static_cast<float>(2 * L) + 300.0f;
  int b = Extensions::ToIntClamped(bf);
  b = std::min(b, economicSO.MaxDollarReward());
  int r = Extensions::ToIntClamped(static_cast<double>(Extensions::RoundTo(b, 100)) * WIN_COINS_COEFFICIENT);
  // Level 3 gives 450, which rounds to 400; if 400 is also the stored reward, the result is 500.
  // The step is added once, so the result can still be below a much larger stored reward.
  if (r <= engine::Prefs::GetInt(PREVIOUS_REWARD_KEY, PREVIOUS_REWARD_DEFAULT)) r = SaturatingAdd(r, 100);
  // The win amount is remembered even when the smaller loss share is returned.
  reward = r;
  if (isWin) return r;
  // A coefficient of 0 means a loss pays nothing, and it must not reach the division.
  if (LOSE_COINS_COEFFICIENT == 0) return 0;
  return Extensions::RoundTo(r, 100) / LOSE_COINS_COEFFICIENT;
}

// Call this after RewardAmount, since reward starts at 0. Until it runs, repeated RewardAmount
// calls compare with the same stored value and agree.
void GameStateManager::PreviousRewardUpdate() { engine::Prefs::SetInt(PREVIOUS_REWARD_KEY, reward); }

void GameStateManager::RateUsSave() { engine::Prefs::SetInt(RATE_US, 1); }

void GameStateManager::SwapWindow(WindowType type, int delayMs) {
  WindowsManager* windows = windowsManager.get();
  if (!windows) return;
  if (delayMs > 0)
    windows->SwapWindow(type, delayMs);
  else
    windows->SwapWindow(type);
}

}  // namespace game
