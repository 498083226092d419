/*
 * Remembers the chosen state and uses its number as the index of the look to show.
 */
#include "game/board/MainBuyButton.h"

#include "engine/core/GameObject.h"
#include "game/core/Extensions.h"

namespace game {

void MainBuyButton::Show(ButtonBuyState state) {
  buttonState = state;
  Extensions::ShowOnly(states, static_cast<std::size_t>(state));
}

}  // namespace game
