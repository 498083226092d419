#include "game/ui/SelectPanelButton.h"

#include "engine/di/Container.h"
#include "game/core/Extensions.h"
#include "game/scenes/GameLoader.h"

namespace game {

void SelectPanelButton::Inject(engine::Container& c) { gameLoader = c.Resolve<GameLoader>(); }

void SelectPanelButton::Start() {
  if (!button) return;
  button->onClick.Subscribe(*this, [this] {
    if (gameLoader && gameLoader->CheatIsEnabled() && canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 1, true);
  });
}

}  // namespace game
