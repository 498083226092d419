/*
 * Collects a figure's skinned renderers once in Awake, so the swap at death only walks the list,
 * skipping empty references.
 */
#include "game/battle/death/StickmanMaterialSwapper.h"

namespace game {

void StickmanMaterialSwapper::Awake() {
  meshRenderers.clear();
  for (auto* r : GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) meshRenderers.emplace_back(r);
}

void StickmanMaterialSwapper::SetDeadMaterial() {
  for (auto& r : meshRenderers)
    if (r) r->SetMaterial(deadMaterial);
}

}  // namespace game
