#pragma once
#include "game/battle/weapons/UnitWeapon.h"

namespace game {

/// A tower soldier's gun: every shooting event fires, silently and without
/// a range test, at the nearest target (the world origin when there is none).
class TowerUnitWeapon : public UnitWeapon {
 public:
  void Shoot() override;
};

}  // namespace game
