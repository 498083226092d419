#pragma once
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/GameEnums.h"

namespace game {

class MoneyWallet;
class RewardedVideo;
class UpgradeMenu;

/// The look of an upgrade bar's button: by gems, by rewarded video, or full.
class UpgradeBarButton : public engine::Component {
 public:
  // Editor values.
  ButtonStates buttonState = ButtonStates::STANDARD;
  /// Indexed by ButtonStates.
  std::vector<engine::Ref<engine::GameObject>> stateObjects;
  engine::Ref<engine::Button> button;

  ButtonStates ButtonState() const { return buttonState; }
  engine::Button* Button() const { return button.get(); }
  void ChangeButtonState(ButtonStates newState);
};

/// One bar of the upgrade window (health or damage), bought in steps.
class UpgradeBar : public engine::Component {
 public:
  // Editor values.
  UpgradeType upgradeType = UpgradeType::Health;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> priseText;
  engine::Ref<engine::Slider> slider;
  engine::Ref<UpgradeBarButton> button;

  /// The press: gems when they reach the price, else a rewarded video.
  void TryUpgrade();
  void Refresh();
  void CheckButton(int gems);
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ChooseLook();
  void OnRewarded(bool success);

  engine::Ref<UpgradeMenu> upgradeMenu;
  engine::Ref<MoneyWallet> moneyWallet;
  engine::Ref<RewardedVideo> adManager;
  int prise = 0;
};

/// Offers the next vehicle tier once both bars are full.
class UpgradeTierPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> upgradePriseText;

  void ButtonCanvasGroup(float alpha, bool flag, int prise);
  engine::Button* Button() const { return button.get(); }
  engine::CanvasGroup* Group() const { return canvasGroup.get(); }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<UpgradeMenu> upgradeMenu;
  engine::Ref<engine::Button> button;
};

}  // namespace game
