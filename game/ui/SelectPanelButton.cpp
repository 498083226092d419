#include "game/ui/SelectPanelButton.h"

#include "engine/di/Container.h"
#include "game/core/Extensions.h"
#include "game/core/GameLoading.h"

namespace game {

void SelectPanelButton::Inject(engine::Container& c) { gameLoader = c.Resolve<GameLoading>(); }

void SelectPanelButton::Start() {
  if (!button) return;
  button->onClick.Subscribe(*this, [this] {
    if (DeveloperAidsOn(gameLoader.get()) && canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 1, true);
  });
}

}  // namespace game
