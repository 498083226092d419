/*
 * Shows the base under the finger at each press and pulls it along once the drag passes the
 * threshold. Placing comes before the base class's press handling, which measures from the new
 * centre.
 */
#include "game/input/DynamicJoystick.h"

#include <cmath>

namespace game {

void DynamicJoystick::SetMoveThreshold(float value) { moveThreshold = std::abs(value); }

void DynamicJoystick::Start() {
  moveThreshold = std::abs(moveThreshold);
  Joystick::Start();
  SetBackgroundVisible(false);
}

void DynamicJoystick::OnPointerDown(const engine::PointerEventData& data) {
  PlaceBackground(data.position);
  Joystick::OnPointerDown(data);
}

void DynamicJoystick::OnPointerUp(const engine::PointerEventData& data) {
  SetBackgroundVisible(false);
  Joystick::OnPointerUp(data);
}

void DynamicJoystick::HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                                  engine::Camera* cam) {
  // With threshold 1, magnitude 1.5 and radius 100 the base shifts 50 units along the pull.
  if (magnitude > moveThreshold) MoveBackground(normalised * (magnitude - moveThreshold) * radius);
  Joystick::HandleInput(magnitude, normalised, radius, cam);
}

}  // namespace game
