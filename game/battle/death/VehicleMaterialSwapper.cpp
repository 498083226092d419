/*
 * Collects a vehicle's plain mesh renderers once in Awake and gives deadMaterial to those still
 * there on request.
 */
#include "game/battle/death/VehicleMaterialSwapper.h"

namespace game {

void VehicleMaterialSwapper::Awake() {
  meshRenderers.clear();
  for (auto* r : GetComponentsInChildren<engine::MeshRenderer>(true)) meshRenderers.emplace_back(r);
}

void VehicleMaterialSwapper::SetDeadMaterial() {
  for (auto& r : meshRenderers)
    if (r) r->SetMaterial(deadMaterial);
}

}  // namespace game
