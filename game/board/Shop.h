#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "game/board/MainBuyButton.h"
#include "game/board/ShopPrises.h"
#include "game/core/Singleton.h"
#include "game/data/EconomicSO.h"

namespace game {

class GroupManager;
class MoneyWallet;
class RewardedVideo;
class SlotManager;
class UnitUnlocks;

/// The preparation screen's two buy buttons, for a squad and for a locked
/// cell, with prices that grow with every paid purchase.
class Shop : public Singleton<Shop> {
 public:
  static constexpr int PRICE_STEP = 100;

  // Set by the template that builds the object.
  engine::Ref<MainBuyButton> cellButton, unitButton;
  engine::Ref<engine::Text> slotPriseText, unitPriseText;
  EconomicSO economicSO;
  std::string saveKey = "ShopPrises";

  int UnitPrise() const { return unitPrise; }
  int SlotPrise() const { return slotPrise; }

  void BuyUnit();
  void BuyCell();
  /// Refunds the current squad price (the delete cell).
  void ReturnUnitPrise();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override { dollarConnection.Disconnect(); }

 private:
  void Load();
  void Save();
  void ShowPrices();
  void CheckMoney(int dollars);
  /// Creates the bought squad; true when one was created.
  bool SelectUnitToSpawn(bool success);
  void UnlockSlot(bool success);

  ShopPrises shopPrises;
  int unitPrise = 100;
  int slotPrise = 100;
  engine::Ref<MoneyWallet> moneyWallet;
  engine::Ref<SlotManager> slotManager;
  engine::Ref<GroupManager> groupManager;
  engine::Ref<UnitUnlocks> trofyRoad;
  engine::Ref<RewardedVideo> adManager;
  engine::ScopedConnection dollarConnection;
};

}  // namespace game
