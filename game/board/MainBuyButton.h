#pragma once
#include <vector>

#include "engine/ui/Button.h"

namespace game {

/// A buy button with two looks: pay with dollars or watch a video.
class MainBuyButton : public engine::Component {
 public:
  enum class ButtonBuyState { BuyWithGold = 0, BuyWithADs = 1 };

  std::vector<engine::Ref<engine::GameObject>> states;  // 0: the dollar look, 1: the video look

  ButtonBuyState ButtonState() const { return buttonState; }
  engine::Button* GetButton() const { return button.get(); }
  void SetButtonState(bool enoughDollars) {
    enoughDollars ? SetGoldState() : SetADsState();
  }
  void SetGoldState() { Show(ButtonBuyState::BuyWithGold); }
  void SetADsState() { Show(ButtonBuyState::BuyWithADs); }

 protected:
  void Awake() override { button = GetComponent<engine::Button>(); }

 private:
  void Show(ButtonBuyState state);
  ButtonBuyState buttonState = ButtonBuyState::BuyWithGold;
  engine::Ref<engine::Button> button;
};

}  // namespace game
