#pragma once

namespace game {

/// What a unit reads from the player's squad above it: the squad's level
/// (1 to 6, the gold rank included).  The board's squad implements it.
class IUnitGroup {
 public:
  virtual ~IUnitGroup() = default;
  virtual int CurrentLevel() const = 0;
};

}  // namespace game
