#include "game/vehicle/UpgradeBar.h"

#include "engine/di/Container.h"
#include "engine/log/Format.h"
#include "game/core/Extensions.h"
#include "game/core/MoneyWallet.h"
#include "game/core/RewardedVideo.h"
#include "game/vehicle/UpgradeMenu.h"

namespace game {

void UpgradeBarButton::ChangeButtonState(ButtonStates newState) {
  buttonState = newState;
  Extensions::ShowOnly(stateObjects, static_cast<std::size_t>(newState));
}

void UpgradeBar::Awake() {
  if (UpgradeBarButton* b = button.get())
    if (engine::Button* pressable = b->Button()) pressable->onClick.Subscribe(*this, [this] { TryUpgrade(); });
}

void UpgradeBar::Inject(engine::Container& c) {
  upgradeMenu = c.Resolve<UpgradeMenu>();
  moneyWallet = c.Resolve<MoneyWallet>();
  adManager = c.Resolve<RewardedVideo>();
}

void UpgradeBar::Start() {
  if (UpgradeMenu* menu = upgradeMenu.get())
    menu->StatsUpgraded.Subscribe(*this, [this](UpgradeType, int, bool) { Refresh(); });
  if (MoneyWallet* wallet = moneyWallet.get()) wallet->GemCountChanged.Subscribe(*this, [this](int gems) { CheckButton(gems); });
}

void UpgradeBar::TryUpgrade() {
  UpgradeMenu* menu = upgradeMenu.get();
  MoneyWallet* wallet = moneyWallet.get();
  if (!menu || !wallet || !menu->Loaded()) return;
  prise = menu->CheckPrise(upgradeType);
  const UpgradeStats stats = upgradeType == UpgradeType::Health ? menu->HealthStats() : menu->DamageStats();
  if (stats.pointToTier >= 3) return;
  if (wallet->GemCount() < prise) {
    if (RewardedVideo* ads = adManager.get()) {
      engine::Ref<UpgradeBar> self(this);
      ads->ShowReward(
          [self](bool success) {
            if (self) self->OnRewarded(success);
          },
          RewardedVideo::REWARD_UPGRADE_PLACEMENT);
    }
    return;
  }
  // The price read before the purchase: the announcement refreshes `prise` to the doubled one.
  const int paid = prise;
  if (menu->TryUpgradeStats(upgradeType)) wallet->Get(paid, MoneyType::Gem);
  Refresh();
}

void UpgradeBar::OnRewarded(bool success) {
  if (!success) return;
  if (UpgradeMenu* menu = upgradeMenu.get()) menu->TryUpgradeStats(upgradeType);
  Refresh();
}

void UpgradeBar::Refresh() {
  UpgradeMenu* menu = upgradeMenu.get();
  if (!menu) return;
  const UpgradeStats s = upgradeType == UpgradeType::Health ? menu->HealthStats() : menu->DamageStats();
  if (engine::Slider* sl = slider.get()) {
    sl->SetMaxValue(3);
    // The slider counts purchases within the current third and the text names the third: after
    // four purchases in a tier they read 1 and 2/3.
    sl->SetValueWithoutNotify(static_cast<float>(s.subLevel));
  }
  if (levelText) levelText->text = engine::Format("{0}/3", s.pointToTier);
  if (priseText) priseText->text = engine::Format("{0}", s.prise);
  prise = s.prise;
  // This comes last because ChooseLook reads the slider's value and would otherwise judge fullness
  // by the old one.
  ChooseLook();
}

void UpgradeBar::ChooseLook() {
  UpgradeMenu* menu = upgradeMenu.get();
  UpgradeBarButton* b = button.get();
  if (!menu || !b) return;
  const UpgradeStats s = upgradeType == UpgradeType::Health ? menu->HealthStats() : menu->DamageStats();
  const int gems = moneyWallet ? moneyWallet->GemCount() : 0;
  const bool sliderFull = slider ? slider->value() >= 3 : s.subLevel >= 3;
  if (sliderFull && s.pointToTier >= 3)
    b->ChangeButtonState(ButtonStates::MAX);
  else if (gems >= s.prise || b->ButtonState() == ButtonStates::MAX)
    b->ChangeButtonState(ButtonStates::STANDARD);
  else
    b->ChangeButtonState(ButtonStates::ADS);
}

void UpgradeBar::CheckButton(int gems) {
  UpgradeBarButton* b = button.get();
  if (!b) return;
  // The price compared here is the copy from the last Refresh. Too few gems never replace the MAX
  // look.
  if (gems >= prise)
    ChooseLook();
  else if (b->ButtonState() != ButtonStates::MAX)
    b->ChangeButtonState(ButtonStates::ADS);
}

void UpgradeTierPanel::Awake() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  upgradeMenu = GetComponentInParent<UpgradeMenu>();
  button = GetComponentInChildren<engine::Button>(true);
  if (engine::Button* b = button.get())
    b->onClick.Subscribe(*this, [this] {
      if (UpgradeMenu* menu = upgradeMenu.get()) menu->UpgradeTier();
    });
}

void UpgradeTierPanel::ButtonCanvasGroup(float alpha, bool flag, int prise) {
  if (engine::CanvasGroup* g = canvasGroup.get()) Extensions::SetCanvasGroup(*g, alpha, flag);
  if (upgradePriseText) upgradePriseText->text = engine::Format("{0}", prise);
}

}  // namespace game
