#include "game/progression/SkinShop.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "game/core/Extensions.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "game/progression/ADManager.h"
#include "game/progression/RewardedVideo.h"

namespace game {

SF_RECORD(SkinSave, ID)

// -------------------------------------------------------- page manager

void SkinPageManager::Inject(engine::Container& c) { windowsManager = c.Resolve<WindowsManager>(); }

void SkinPageManager::Awake() {
  Singleton<SkinPageManager>::Awake();
  Load();
  // A preview ends with the upgrade menu.
  if (WindowsManager* windows = windowsManager.get())
    windows->UpgradeMenuClosed.Subscribe(*this, &SkinPageManager::ReturnToSelectedSkin);
  if (prevPageButton) prevPageButton->onClick.Subscribe(*this, [this] { PreviousPage(); });
  if (nextPageButton) nextPageButton->onClick.Subscribe(*this, [this] { NextPage(); });
}

// Only positions with both a skin and a card count: 10 skins and 9 cards allow ids 0 to 8.
int SkinPageManager::CardCount() const {
  return static_cast<int>(std::min(skinSOs.size(), skinButtons.size()));
}

void SkinPageManager::Load() {
  const auto states = Saver::TryLoadListFromJson<ShopButtonState>(BUTTON_SAVE);
  if (states.size() > skinButtons.size())
    engine::Debug::LogWarning(engine::Format("{0}: {1} card states stored for {2} cards; the extra ones are ignored",
                                             BUTTON_SAVE, states.size(), skinButtons.size()));
  const std::size_t applied = std::min(states.size(), skinButtons.size());
  // The stored number is range-checked before it is used as a state; a bad one skips only its own
  // card, and the rest keep their positions.
  for (std::size_t i = 0; i < applied; ++i) {
    const int value = static_cast<int>(states[i]);
    if (value < 0 || value >= EnumCount<ShopButtonState>()) {
      engine::Debug::LogWarning(
          engine::Format("{0}: card {1} has the unknown state {2}; it keeps its first state", BUTTON_SAVE, i, value));
      continue;
    }
    if (skinButtons[i]) skinButtons[i]->SetPurchaseState(states[i]);
  }

  skinSave = Saver::TryLoadFromJson<SkinSave>(SKIN_SAVE);
  const int cards = CardCount();
  if (cards == 0) return;
  if (skinSave.ID >= cards) {
    engine::Debug::LogWarning(engine::Format("{0}: skin {1} does not exist ({2} skins); skin {3} is selected",
                                             SKIN_SAVE, skinSave.ID, cards, cards - 1));
    skinSave.ID = cards - 1;
  }
  skinSave.ID = std::max(skinSave.ID, 0);
  currentSkinButton = skinButtons[skinSave.ID];
  // Applied after the stored states, because the selected card may have been saved as purchased or
  // on sale.
  if (currentSkinButton) currentSkinButton->SetPurchaseState(ShopButtonState::Selected);
}

void SkinPageManager::Save() {
  std::vector<ShopButtonState> states;
  states.reserve(skinButtons.size());
  // An empty entry still takes a place in the list, so state i belongs to card i when Load() reads
  // it back.
  for (auto& card : skinButtons) states.push_back(card ? card->ButtonState() : ShopButtonState::OnSale);
  Saver::SaveListToJson(states, BUTTON_SAVE);
  Saver::SaveToJson(skinSave, SKIN_SAVE);
}

const SkinSO& SkinPageManager::SelectedSkin() const {
  static const SkinSO none;
  // A negative id becomes a huge unsigned index and so fails the range check; the static empty
  // skin keeps the returned reference valid.
  const auto index = static_cast<std::size_t>(skinSave.ID);
  return index < skinSOs.size() ? skinSOs[index] : none;
}

// Also true when there are no cards, since only a card on sale counts as locked.
bool SkinPageManager::IsAllSkinPurchased() const { return SkinButtonToUnlock() == nullptr; }

SkinItemButton* SkinPageManager::SkinButtonToUnlock() const {
  for (auto& card : skinButtons)
    if (card && card->ButtonState() == ShopButtonState::OnSale) return card.get();
  return nullptr;
}

const SkinSO* SkinPageManager::SkinToUnlock() const {
  SkinItemButton* card = SkinButtonToUnlock();
  return card ? &card->GetSkinSO() : nullptr;
}

void SkinPageManager::OnItemClick(const SkinSO& skinSO, SkinItemButton& button) { OnSkinItemClicked(skinSO, button); }

void SkinPageManager::OnSkinChange(const SkinSO& skinSO, SkinItemButton& button) {
  OnSkinChanged(skinSO);
  // Picking the current card again skips the demotion; otherwise the old card becomes purchased,
  // so it can be selected later without paying.
  if (currentSkinButton && currentSkinButton.get() != &button)
    currentSkinButton->SetPurchaseState(ShopButtonState::Purchased);
  currentSkinButton = &button;
  // The new card is written with the state it had; the stored id marks it selected at the next load.
  skinSave.ID = skinSO.id;
  Save();
}

// Undoes a preview by announcing the saved skin again; the record and the cards' states are not
// touched here.
void SkinPageManager::ReturnToSelectedSkin() { OnSkinChanged(SelectedSkin()); }

void SkinPageManager::NextPage() {
  if (pages.empty()) return;
  // The index wraps: with 3 pages, 2 goes on to 0, and PreviousPage() goes from 0 to 2.
  currentPage = (currentPage + 1) % static_cast<int>(pages.size());
  Extensions::SwapCanvasGroup(pages, currentPage);
}

void SkinPageManager::PreviousPage() {
  if (pages.empty()) return;
  currentPage = currentPage <= 0 ? static_cast<int>(pages.size()) - 1 : currentPage - 1;
  Extensions::SwapCanvasGroup(pages, currentPage);
}

// ----------------------------------------------------------------- card

void SkinItemButton::Awake() { button = GetComponent<engine::Button>(); }

void SkinItemButton::Start() {
  if (image) image->sprite = skinSO.skinSprite;
  if (button)
    button->onClick.Subscribe(*this, [this] {
      if (buttonManager) buttonManager->OnItemClick(skinSO, *this);
    });
  RefreshLook();
}

void SkinItemButton::SetPurchaseState(ShopButtonState state) {
  buttonState = state;
  RefreshLook();
}

void SkinItemButton::RefreshLook() {
  // Only the panel of this card's own sale kind is switched.
  prisePanel = skinSO.skinBuyVariants == SkinBuyVariants::ADS ? adPanel : goldPanel;
  const bool onSale = buttonState == ShopButtonState::OnSale;
  if (prisePanel) prisePanel->SetActive(onSale);
  if (onSale && priseText) priseText->text = engine::Format("{0}", skinSO.prise);
  if (lightFrame) lightFrame->color = buttonState == ShopButtonState::Selected ? selected : hide;
}

void SkinItemButton::TryPurchaseForce() {
  SkinShopButton* shop = buttonManager ? buttonManager->ShopButton() : nullptr;
  if (shop) shop->TryPurchaseForce(*this);
}

// ---------------------------------------------------------- shop button

void SkinShopButton::Inject(engine::Container& c) {
  moneyWallet = c.Resolve<MoneyWallet>();
  adManager = c.Resolve<ADManager>();
}

void SkinShopButton::Awake() {
  skinPageManager = GetComponentInParent<SkinPageManager>();
  button = GetComponent<engine::Button>();
  if (button) button->onClick.Subscribe(*this, [this] { OnClick(); });
}

void SkinShopButton::Start() {
  if (skinPageManager)
    skinPageManager->OnSkinItemClicked.Subscribe(*this, [this](const SkinSO&, SkinItemButton& card) {
      currentItem = &card;
      RefreshUI(card.ButtonState());
    });
  // TryPurchaseForce() may have set the item before this ran, so the button's look is brought up
  // to date here.
  if (currentItem) RefreshUI(currentItem->ButtonState());
}

void SkinShopButton::OnClick() {
  SkinItemButton* item = currentItem.get();
  if (!item) return;
  if (item->ButtonState() == ShopButtonState::OnSale)
    TryPurchase(*item);
  else
    Select(*item);
  RefreshUI(item->ButtonState());
}

void SkinShopButton::TryPurchase(SkinItemButton& item) {
  const SkinSO& skin = item.GetSkinSO();
  if (skin.skinBuyVariants == SkinBuyVariants::ADS) {
    // The video pays for the card tapped when it was asked for, if shop and card are still there.
    engine::Ref<SkinShopButton> self(this);
    engine::Ref<SkinItemButton> card(&item);
    AskForRewardedVideo(
        adManager.get(),
        [self, card](bool ok) {
          if (!ok || !self || !card) return;
          self->Select(*card);
          // The button shows at once what the card it acts on has become.
          if (SkinItemButton* current = self->currentItem.get()) self->RefreshUI(current->ButtonState());
        },
        ADManager::REWARD_SKIN);
    return;
  }
  if (!moneyWallet || moneyWallet->DollarCount() < skin.prise) return;
  // The skin is written before the wallet: a run killed in between keeps the
  // dollars rather than losing them without the skin.
  Select(item);
  moneyWallet->Get(skin.prise, MoneyType::Dollar);
}

// The card is marked after the manager has saved. Without a manager it is still marked, but
// nothing is stored or announced.
void SkinShopButton::Select(SkinItemButton& item) {
  if (skinPageManager) skinPageManager->OnSkinChange(item.GetSkinSO(), item);
  item.SetPurchaseState(ShopButtonState::Selected);
}

// Asks for neither money nor a video, so the caller must have settled that beforehand.
void SkinShopButton::TryPurchaseForce(SkinItemButton& itemButton) {
  currentItem = &itemButton;
  Select(itemButton);
}

void SkinShopButton::ShowState(int index) {
  // At most one entry ends up active, and an index outside the list hides them all.
  for (std::size_t i = 0; i < buttonStates.size(); ++i)
    if (buttonStates[i]) buttonStates[i]->SetActive(static_cast<int>(i) == index);
}

// The entries of buttonStates must be ordered as price, video, purchased, selected, because
// positions 0 to 3 are fixed here.
void SkinShopButton::RefreshUI(ShopButtonState state) {
  switch (state) {
    case ShopButtonState::Selected:
      ShowState(3);
      break;
    case ShopButtonState::Purchased:
      ShowState(2);
      break;
    case ShopButtonState::OnSale: {
      const SkinSO* skin = currentItem ? &currentItem->GetSkinSO() : nullptr;
      ShowState(skin && skin->skinBuyVariants == SkinBuyVariants::ADS ? 1 : 0);
      if (priseText && skin) priseText->text = engine::Format("{0}", skin->prise);
      break;
    }
  }
}

// -------------------------------------------------------------- appliers

void SkinBase::PutInSlot(engine::Renderer& renderer, const engine::Material& material) const {
  // SetMaterials() is given the whole list, so one slot is changed in a copy: with materialID 1 of
  // 3, slots 0 and 2 keep their materials. A bad index leaves the renderer as it was.
  std::vector<engine::Material> list(renderer.materials().begin(), renderer.materials().end());
  if (materialID < 0 || materialID >= static_cast<int>(list.size())) {
    engine::Debug::LogError(engine::Format("{0}: material slot {1} does not exist ({2} slots)", gameObject().name(),
                                           materialID, list.size()));
    return;
  }
  list[static_cast<std::size_t>(materialID)] = material;
  renderer.SetMaterials(std::move(list));
}

void SkinMR::SetSkinMaterial(const engine::Material& material) {
  if (meshRenderer) PutInSlot(*meshRenderer, material);
}

void SkinSMR::SetSkinMaterial(const engine::Material& material) {
  if (!SMRenderer) return;
  PutInSlot(*SMRenderer, material);
  engine::Debug::Log(engine::Format("Change material to: {0}", material.name()));
}

void SkinManager::Inject(engine::Container& c) { skinPageManager = c.Resolve<SkinPageManager>(); }

void SkinManager::Start() {
  SkinPageManager* shop = skinPageManager.get();
  if (!shop) return;
  shop->OnSkinItemClicked.Subscribe(*this, [this](const SkinSO& skin, SkinItemButton&) { SetSkin(skin); });
  shop->OnSkinChanged.Subscribe(*this, [this](const SkinSO& skin) { SetSkin(skin); });
  SetSkin(shop->SelectedSkin());
}

void SkinManager::SetSkin(const SkinSO& skinSO) {
  for (auto& slot : skins)
    if (slot) slot->SetSkinMaterial(skinSO.skinMaterial);
}

}  // namespace game
