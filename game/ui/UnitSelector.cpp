#include "game/ui/UnitSelector.h"

#include "engine/di/Container.h"
#include "game/core/Extensions.h"
#include "game/core/MoneyWallet.h"
#include "game/ui/HudCounters.h"

namespace game {

void UnitSelector::Inject(engine::Container& c) {
  moneyWallet = c.Resolve<MoneyWallet>();
  if (MoneyDisplay* counter = c.Resolve<MoneyDisplay>()) counter->SetUnitSelector(*this);
}

void UnitSelector::Start() {
  if (exitButton) exitButton->onClick.Subscribe(*this, [this] { Hide(); });
}

void UnitSelector::Show() {
  if (canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 1, true);
  if (moneyWallet) moneyWallet->Add(SHOW_DOLLARS, MoneyType::Dollar);
}

void UnitSelector::Hide() {
  if (canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 0, false);
}

}  // namespace game
