#pragma once
#include <vector>

#include "game/battle/weapons/UnitWeapon.h"

namespace game {

/// A gun with several muzzles: one shooting event fires one projectile from
/// each muzzle in turn, all at the nearest target, while one is in range.
class MultipleWeapon : public UnitWeapon {
 public:
  // Set by the template that builds the object.
  std::vector<engine::Ref<engine::Transform>> shootPoints;

  void Shoot() override;
};

}  // namespace game
