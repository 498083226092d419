/*
 * Holds the totals and the level's earnings; a change updates the counters, raises the events and
 * then writes the record. Add feeds both, while Get and Return go through ChangeTotal, which
 * leaves the per-level counters alone.
 */
#include "game/core/MoneyWallet.h"

#include <algorithm>
#include <limits>

#include "engine/input/Keyboard.h"
#include "game/core/Saver.h"

namespace game {

// The sum is formed in long long so it stays exact until clamped: 2147483000 + 1000 gives
// 2147483647.
int SaturatingAdd(int a, long long b) {
  long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void MoneyWallet::Start() { Load(); }

void MoneyWallet::Load() {
  const MoneyAndGems start{economicSO.StartDollarCount(), economicSO.StartGemCount()};
  // Without a usable record both counts start from economicSO; a single bad field takes only its
  // own starting amount.
  money = Saver::LoadRecord<MoneyAndGems>(saveKey, start).value_or(start);
  DollarCountChanged(money.dollarCount);
  GemCountChanged(money.gemCount);
}

void MoneyWallet::Save() { Saver::Save(money, saveKey); }

// Every type other than Gem is counted as dollars.
void MoneyWallet::Add(int addAmount, MoneyType moneyType) {
  if (moneyType == MoneyType::Gem) {
    money.gemCount = SaturatingAdd(money.gemCount, addAmount);
    gemPerLevel = SaturatingAdd(gemPerLevel, addAmount);
    GemCountChanged(money.gemCount);
    GemPerLevelChanged(gemPerLevel);
  } else {
    money.dollarCount = SaturatingAdd(money.dollarCount, addAmount);
    dollarPerLevel = SaturatingAdd(dollarPerLevel, addAmount);
    DollarCountChanged(money.dollarCount);
    DollarPerLevelChanged(dollarPerLevel);
  }
  Save();
}

// Widened before the sign flips, because negating the lowest int would overflow.
void MoneyWallet::Get(int getAmount, MoneyType moneyType) { ChangeTotal(moneyType, -static_cast<long long>(getAmount)); }

void MoneyWallet::Return(int returnAmount, MoneyType moneyType) { ChangeTotal(moneyType, returnAmount); }

void MoneyWallet::ChangeTotal(MoneyType type, long long delta) {
  // A reference into the record, so the assignment below changes the stored total itself.
  int& count = type == MoneyType::Gem ? money.gemCount : money.dollarCount;
  count = SaturatingAdd(count, delta);
  if (type == MoneyType::Gem)
    GemCountChanged(money.gemCount);
  else
    DollarCountChanged(money.dollarCount);
  Save();
}

void MoneyWallet::Update() {
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::Space)) {
    Return(DEBUG_KEY_AMOUNT, MoneyType::Dollar);
    Return(DEBUG_KEY_AMOUNT, MoneyType::Gem);
  }
}

}  // namespace game
