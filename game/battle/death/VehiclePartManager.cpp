/*
 * Collects the parts below a vehicle and sets them off together.
 */
#include "game/battle/death/VehiclePartManager.h"

namespace game {

void VehiclePartManager::Awake() {
  vehicleParts.clear();
  for (auto* p : GetComponentsInChildren<VehiclePart>(true)) vehicleParts.emplace_back(p);
}

void VehiclePartManager::ExplodeParts() {
  if (isExplode) return;
  // Set before the loop, so a repeated call cannot push the parts a second time.
  isExplode = true;
  for (auto& p : vehicleParts)
    if (p) p->Explode();
}

}  // namespace game
