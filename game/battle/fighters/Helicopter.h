#pragma once
#include "game/battle/fighters/VehicleUnit.h"

namespace game {

/// A vehicle that lifts its body 3 m when the attack starts.  An enemy
/// helicopter stays in its starting state until its group wakes it.
class Helicopter : public VehicleUnit {
 public:
  static constexpr float FLY_HEIGHT = 3;
  static constexpr float FLY_UP_SECONDS = 1;

 protected:
  void Start() override;

 private:
  void FlyUp();
};

}  // namespace game
