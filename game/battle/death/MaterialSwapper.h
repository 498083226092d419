#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

/// Puts the dead material on a fighter's renderers at its death.  The base
/// has no renderers; its kinds collect a figure's or a vehicle's.
class MaterialSwapper : public engine::Component {
 public:
  // Set by the template that builds the object.
  engine::Material deadMaterial;

  virtual void SetDeadMaterial() {}

 protected:
  void Awake() override {}
};

}  // namespace game
