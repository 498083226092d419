#pragma once
#include <string>

#include "engine/event/Event.h"
#include "game/core/MoneyAndGems.h"
#include "game/core/Singleton.h"
#include "game/data/EconomicSO.h"
#include "game/data/GameEnums.h"

namespace game {

/// The player's dollars and gems, saved at every change, with what the
/// current level has earned.
class MoneyWallet : public Singleton<MoneyWallet> {
 public:
  // Set by the template that builds the object.
  std::string saveKey = "MoneyAndGems";
  EconomicSO economicSO;

  engine::Event<int> DollarCountChanged;
  engine::Event<int> GemCountChanged;
  engine::Event<int> DollarPerLevelChanged;
  engine::Event<int> GemPerLevelChanged;

  int DollarCount() const { return money.dollarCount; }
  int GemCount() const { return money.gemCount; }
  int DollarPerLevel() const { return dollarPerLevel; }
  int GemPerLevel() const { return gemPerLevel; }

  /// Earn: the total and the level's earnings grow.
  void Add(int addAmount, MoneyType moneyType);
  /// Spend; callers test the balance first.
  void Get(int getAmount, MoneyType moneyType);
  /// Give back (refunds): the total grows, the level's earnings do not.
  void Return(int returnAmount, MoneyType moneyType);

  static constexpr int DEBUG_KEY_AMOUNT = 1000;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Load();
  void Save();
  void ChangeTotal(MoneyType type, long long delta);

  MoneyAndGems money;
  int dollarPerLevel = 0;
  int gemPerLevel = 0;
};

/// a + b, held at the int limits instead of overflowing.
int SaturatingAdd(int a, long long b);

}  // namespace game
