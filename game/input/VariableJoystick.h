#pragma once
#include "game/input/Joystick.h"

namespace game {

SF_ENUM(JoystickType, Fixed = 0, Floating = 1, Dynamic = 2)

/// A stick that behaves as the fixed, floating or dynamic one, chosen by a setting.
class VariableJoystick : public Joystick {
 public:
  // Set by the template that builds the object.
  float moveThreshold = 1;
  JoystickType joystickType = JoystickType::Fixed;

  float MoveThreshold() const { return moveThreshold; }
  void SetMoveThreshold(float value);
  JoystickType Mode() const { return joystickType; }
  /// Fixed puts the base back where the layout had it and shows it; the others hide it until a press.
  void SetMode(JoystickType type);

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;

 protected:
  void Start() override;
  void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius, engine::Camera* cam) override;

 private:
  engine::Vector2 fixedPosition{0, 0};
};

}  // namespace game
