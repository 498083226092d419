#pragma once

namespace game {

/// The gun the player fires by hand on the bonus level.
class IBonusWeapon {
 public:
  virtual ~IBonusWeapon() = default;
  /// Fires one shell; false when none left (no gun ready, no pooled shell).
  virtual bool Shoot(float damagePoints) = 0;
};

}  // namespace game
