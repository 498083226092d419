#include "game/board/MainBuyButton.h"

#include "engine/core/GameObject.h"

namespace game {

void MainBuyButton::Show(ButtonBuyState state) {
  buttonState = state;
  for (auto& look : states)
    if (look) look->SetActive(false);
  auto index = static_cast<std::size_t>(state);
  if (index < states.size() && states[index]) states[index]->SetActive(true);
}

}  // namespace game
