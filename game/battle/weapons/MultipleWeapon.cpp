/*
 * Fires the muzzles in order and plays a sound only for shots that Fire reports as made.
 */
#include "game/battle/weapons/MultipleWeapon.h"

#include "game/battle/targeting/TargetHolder.h"

namespace game {

void MultipleWeapon::Shoot() {
  TargetHolder* holder = targetHolder.get();
  if (!holder || !holder->EnemyInRange()) return;
  for (const auto& point : shootPoints) {
    engine::Transform* muzzle = point.get();
    if (!muzzle) continue;
    // Asked again for each muzzle, because targets can run out mid-volley.
    if (!holder->EnemyInRange()) break;
    if (Fire(*muzzle, holder->CurrentFractionSide())) PlayShootSound();
  }
}

}  // namespace game
