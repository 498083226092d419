#pragma once
#include "engine/event/Event.h"
#include "game/core/Level.h"
#include "game/core/Singleton.h"
#include "game/data/EconomicSO.h"
#include "game/data/GameEnums.h"

namespace game {

class LevelManager;
class MoneyWallet;
class WindowsManager;

/// Runs one level's states from the board to victory or failure, raises the
/// events the board, battle and screens act on, and pays the level's reward.
class GameStateManager : public Singleton<GameStateManager> {
 public:
  // Set by the template that builds the object.
  int victoryDelay = 2000;  // ms before the victory window
  int failDelay = 2000;     // ms before the fail window
  int WIN_COINS_COEFFICIENT = 1;
  int LOSE_COINS_COEFFICIENT = 2;
  EconomicSO economicSO;

  static constexpr const char* RATE_US = "rate_us";
  static constexpr const char* PREVIOUS_REWARD_KEY = "Previous_Coin_Reward";
  static constexpr int PREVIOUS_REWARD_DEFAULT = 100;

  engine::Event<bool> HideUnits;
  engine::Event<> AttackStarted;
  engine::Event<> Victory;
  engine::Event<> Fail;
  engine::Event<bool> InputBlock;
  /// Won (true) or lost: raised once the input is blocked (and a won bonus
  /// level is marked done), before the windows and the reward; the gold
  /// vehicle's chance grows on it.
  engine::Event<bool> LevelEnded;
  /// The level's first state was entered (its start is reported on it).
  engine::Event<> LevelStarted;
  /// Won (true) or lost, raised last, once the level's end is paid and its
  /// window is on its way (its finish is reported on it).
  engine::Event<bool> LevelFinished;
  /// A relay other parts raise and listen to; never raised here.
  engine::Event<> e_onAllUnitsLoading;

  GameState CurrentState() const { return currentState; }
  Level* CurrentLevel() const;

  void ChangeState(GameState newState);
  /// The level's reward: the win reward, or the loss reward when !isWin.
  int RewardAmount(bool isWin);
  void PreviousRewardUpdate();
  void RateUsSave();

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  void OnVictory();
  void OnFail();
  void PayDollars(int amount);
  void PayGems(int amount);
  /// With no delay the window shows at once.
  void SwapWindow(WindowType type, int delayMs);

  GameState currentState = GameState::PrepareToBattle;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<WindowsManager> windowsManager;
  engine::Ref<MoneyWallet> moneyWallet;
  int reward = 0;
};

}  // namespace game
