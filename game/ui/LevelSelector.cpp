/*
 * Hides the selector through its canvas group when the exit button is clicked, without
 * deactivating the object.
 */
#include "game/ui/LevelSelector.h"

#include "game/core/Extensions.h"

namespace game {

void LevelSelector::Start() {
  if (exitButton) exitButton->onClick.Subscribe(*this, [this] { Hide(); });
}

void LevelSelector::Hide() {
  if (canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 0, false);
}

}  // namespace game
