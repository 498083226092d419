/*
 * Passes the muzzle and the holder's current side to the inherited Fire, whatever isBossGun says,
 * and ignores Fire's result.
 */
#include "game/battle/weapons/TowerUnitWeapon.h"

#include "game/battle/targeting/TargetHolder.h"

namespace game {

void TowerUnitWeapon::Shoot() {
  TargetHolder* holder = targetHolder.get();
  engine::Transform* muzzle = shootPoint.get();
  if (!holder || !muzzle) return;
  Fire(*muzzle, holder->CurrentFractionSide());
}

}  // namespace game
