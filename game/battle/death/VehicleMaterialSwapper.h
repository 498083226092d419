#pragma once
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/battle/death/MaterialSwapper.h"

namespace game {

/// A vehicle's dead look: every mesh renderer of the object and its children,
/// collected at creation, takes the dead material.
class VehicleMaterialSwapper : public MaterialSwapper {
 public:
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;

  void SetDeadMaterial() override;

 protected:
  void Awake() override;
};

}  // namespace game
