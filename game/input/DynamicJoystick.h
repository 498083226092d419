#pragma once
#include "game/input/Joystick.h"

namespace game {

/// A floating stick whose base follows the finger once it pulls further than
/// `moveThreshold` base radii from the centre.
class DynamicJoystick : public Joystick {
 public:
  // Set by the template that builds the object.
  float moveThreshold = 1;

  float MoveThreshold() const { return moveThreshold; }
  void SetMoveThreshold(float value);

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;

 protected:
  void Start() override;
  void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius, engine::Camera* cam) override;
};

}  // namespace game
