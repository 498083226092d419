#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Singleton.h"

namespace game {

class MoneyWallet;

/// The developer unit selector: a panel of unit buttons with an exit.
/// Opened by the dollar counter's developer button.
class UnitSelector : public Singleton<UnitSelector> {
 public:
  static constexpr int SHOW_DOLLARS = 1000;

  // Set by the scene builder.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Button> exitButton;

  /// Shows the selector and adds 1000 dollars, at every call.
  void Show();
  void Hide();

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<MoneyWallet> moneyWallet;
};

}  // namespace game
