/*
 * Picks the stick's behaviour by checking `joystickType` at each press, release and drag, so the
 * mode can change at run time. In the fixed mode presses and releases leave the base alone; only
 * the dynamic mode shifts it during a drag.
 */
#include "game/input/VariableJoystick.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace game {

void VariableJoystick::SetMoveThreshold(float value) { moveThreshold = std::abs(value); }

void VariableJoystick::Start() {
  moveThreshold = std::abs(moveThreshold);
  Joystick::Start();
  // Taken before SetMode(), which writes it back in the fixed mode. Calling SetMode(Fixed) before
  // Start() would put the base at (0, 0) and that would be recorded here.
  if (background) fixedPosition = background->anchoredPosition();
  SetMode(joystickType);
}

void VariableJoystick::SetMode(JoystickType type) {
  joystickType = type;
  if (type == JoystickType::Fixed) {
    if (background) background->SetAnchoredPosition(fixedPosition);
    SetBackgroundVisible(true);
  } else {
    SetBackgroundVisible(false);
  }
}

void VariableJoystick::OnPointerDown(const engine::PointerEventData& data) {
  if (joystickType != JoystickType::Fixed) PlaceBackground(data.position);
  Joystick::OnPointerDown(data);
}

void VariableJoystick::OnPointerUp(const engine::PointerEventData& data) {
  if (joystickType != JoystickType::Fixed) SetBackgroundVisible(false);
  Joystick::OnPointerUp(data);
}

void VariableJoystick::HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                                   engine::Camera* cam) {
  if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold)
    MoveBackground(normalised * (magnitude - moveThreshold) * radius);
  Joystick::HandleInput(magnitude, normalised, radius, cam);
}

}  // namespace game
