#pragma once
#include <vector>

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/battle/death/MaterialSwapper.h"

namespace game {

/// A figure's dead look: every skinned mesh renderer of the object and its
/// children, collected at creation, takes the dead material.
class StickmanMaterialSwapper : public MaterialSwapper {
 public:
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> meshRenderers;

  void SetDeadMaterial() override;

 protected:
  void Awake() override;
};

}  // namespace game
