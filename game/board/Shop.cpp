#include "game/board/Shop.h"

#include <optional>

#include "game/board/GroupManager.h"
#include "game/board/SlotManager.h"
#include "game/board/UnitUnlocks.h"
#include "game/core/MoneyWallet.h"
#include "game/core/RewardedVideo.h"
#include "game/core/Saver.h"

namespace game {

void Shop::Inject(engine::Container& c) {
  moneyWallet = c.Resolve<MoneyWallet>();
  slotManager = c.Resolve<SlotManager>();
  groupManager = c.Resolve<GroupManager>();
  trofyRoad = c.Resolve<UnitUnlocks>();
  adManager = c.Resolve<RewardedVideo>();
}

void Shop::Awake() {
  Singleton<Shop>::Awake();
  Load();
}

void Shop::Load() {
  // With no stored record, both prices start at the ShopPrises defaults of 100.
  shopPrises = Saver::LoadRecord<ShopPrises>(saveKey).value_or(ShopPrises{});
  unitPrise = shopPrises._unitPrise;
  slotPrise = shopPrises._slotPrise;
  ShowPrices();
}

void Shop::Save() {
  shopPrises = {unitPrise, slotPrise};
  Saver::Save(shopPrises, saveKey);
}

void Shop::ShowPrices() {
  if (unitPriseText) unitPriseText->text = engine::Format("{0}", unitPrise);
  if (slotPriseText) slotPriseText->text = engine::Format("{0}", slotPrise);
}

void Shop::Start() {
  if (cellButton && cellButton->GetButton()) cellButton->GetButton()->onClick.Subscribe(*this, [this] { BuyCell(); });
  if (unitButton && unitButton->GetButton()) unitButton->GetButton()->onClick.Subscribe(*this, [this] { BuyUnit(); });
  if (moneyWallet) {
    CheckMoney(moneyWallet->DollarCount());
    dollarConnection = moneyWallet->DollarCountChanged.Subscribe(*this, [this](int dollars) { CheckMoney(dollars); });
  }
}

void Shop::CheckMoney(int dollars) {
  if (cellButton) cellButton->SetButtonState(dollars >= slotPrise);
  if (unitButton) unitButton->SetButtonState(dollars >= unitPrise);
}

void Shop::BuyUnit() {
  if (!slotManager || slotManager->FreeSlots().empty() || !unitButton) return;
  if (unitButton->ButtonState() == MainBuyButton::ButtonBuyState::BuyWithADs) {
    if (RewardedVideo* ads = adManager.get()) {
      // The facade outlives the scene; a late answer must find the shop still there.
      engine::Ref<Shop> self(this);
      ads->ShowReward(
          [self](bool success) {
            if (self) self->SelectUnitToSpawn(success);
          },
          RewardedVideo::REWARD_UNIT_BUTTON_PLACEMENT);
    }
    return;
  }
  if (!moneyWallet || moneyWallet->DollarCount() < unitPrise) return;
  // Board first, wallet last: a run killed between the writes can only lose the
  // payment, never keep it without the squad.
  if (!SelectUnitToSpawn(true)) return;
  const int paid = unitPrise;
  unitPrise = SaturatingAdd(unitPrise, PRICE_STEP);
  ShowPrices();
  Save();
  moneyWallet->Get(paid, MoneyType::Dollar);
}

bool Shop::SelectUnitToSpawn(bool success) {
  if (!success || !groupManager || !slotManager) return false;
  UnitUnlocks* road = trofyRoad.get();
  const std::size_t before = slotManager->BusySlots().size();
  UnitType made = UnitType::Null;
  const std::optional<UnitType> waiting = road ? road->UnitWaitingForPurchase() : std::nullopt;
  if (waiting) {
    made = *waiting;
    groupManager->CreateOpenedUnit(made);
  } else {
    groupManager->CreateUnitInRandomSlot();
    made = groupManager->RandomUnitType();
  }
  // Record the purchase only when a squad was actually created.
  const bool created = slotManager->BusySlots().size() > before;
  if (road && created) road->SetPurchasedUnit(made);
  return created;
}

void Shop::BuyCell() {
  if (!slotManager || slotManager->LockedSlots().empty() || !cellButton) return;
  const bool withDollars = cellButton->ButtonState() == MainBuyButton::ButtonBuyState::BuyWithGold;
  if (withDollars && moneyWallet && moneyWallet->DollarCount() >= slotPrise) {
    // Board, prices, wallet: see BuyUnit.
    const int paid = slotPrise;
    slotManager->UnlockSlot();
    if (slotPrise < economicSO.MaxUnitPrise()) slotPrise = SaturatingAdd(slotPrise, PRICE_STEP);
    ShowPrices();
    Save();
    moneyWallet->Get(paid, MoneyType::Dollar);
    return;
  }
  if (!withDollars)
    if (RewardedVideo* ads = adManager.get()) {
      engine::Ref<Shop> self(this);
      ads->ShowReward(
          [self](bool success) {
            if (self) self->UnlockSlot(success);
          },
          RewardedVideo::REWARD_SLOT_BUTTON_PLACEMENT);
    }
}

void Shop::UnlockSlot(bool success) {
  if (success && slotManager) slotManager->UnlockSlot();
}

// The price itself does not change: at 300, the player gets 300 back and the next squad still
// costs 300.
void Shop::ReturnUnitPrise() {
  if (moneyWallet) moneyWallet->Return(unitPrise, MoneyType::Dollar);
  Save();
}

}  // namespace game
