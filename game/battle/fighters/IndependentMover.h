#pragma once
#include "engine/core/Component.h"

namespace game {

/// Keeps an object nearly aligned with the world axes whatever its parent's
/// rotation: each frame its world rotation takes the Euler angles (x, -y, z)
/// in degrees from the raw components of the parent's rotation quaternion.
class IndependentMover : public engine::Component {
 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Transform> target;
};

}  // namespace game
