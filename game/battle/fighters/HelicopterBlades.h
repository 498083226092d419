#pragma once
#include "engine/core/Component.h"

namespace game {

/// Spins a rotor about its own up axis.
class HelicopterBlades : public engine::Component {
 public:
  /// Degrees per second.
  float speed = 1000;

 protected:
  void Update() override;
};

}  // namespace game
