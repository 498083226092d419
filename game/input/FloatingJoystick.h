#pragma once
#include "game/input/Joystick.h"

namespace game {

/// A stick whose base appears under the finger at each press and hides on release.
class FloatingJoystick : public Joystick {
 public:
  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;

 protected:
  void Start() override;
};

}  // namespace game
