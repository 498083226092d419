#include "game/ui/SelectPanelButton.h"

#include "game/core/Extensions.h"
#include "game/scenes/GameLoader.h"

namespace game {

void SelectPanelButton::Start() {
  if (!button) return;
  button->onClick.Subscribe(*this, [this] {
    GameLoader* loader = GameLoader::Instance();
    if (loader && loader->CheatIsEnabled() && canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 1, true);
  });
}

}  // namespace game
