#pragma once
#include "game/input/Joystick.h"

namespace game {

/// A stick whose base stays where the layout puts it.
class FixedJoystick : public Joystick {};

}  // namespace game
