#pragma once

namespace game {

/// Marks the player's vehicle: its controller implements this, and the unit
/// registry leaves that object on when the battle is lost.
class IPlayerVehicle {
 public:
  virtual ~IPlayerVehicle() = default;
};

}  // namespace game
