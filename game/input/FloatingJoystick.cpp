/*
 * Places and shows the base before passing the press on, so the drag measures from the new centre
 * and starts at zero input.
 */
#include "game/input/FloatingJoystick.h"

namespace game {

void FloatingJoystick::Start() {
  Joystick::Start();
  SetBackgroundVisible(false);
}

void FloatingJoystick::OnPointerDown(const engine::PointerEventData& data) {
  PlaceBackground(data.position);
  Joystick::OnPointerDown(data);
}

void FloatingJoystick::OnPointerUp(const engine::PointerEventData& data) {
  SetBackgroundVisible(false);
  Joystick::OnPointerUp(data);
}

}  // namespace game
