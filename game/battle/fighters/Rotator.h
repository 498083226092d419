#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

/// Turns its object about its own axes every frame by axis x speed degrees per second.
class Rotator : public engine::Component {
 public:
  engine::Vector3 Axis() const { return axis; }
  void SetAxis(engine::Vector3 newAxis) { axis = newAxis; }
  float Speed() const { return speed; }
  void SetSpeed(float newSpeed) { speed = newSpeed; }

 protected:
  void Update() override;

 private:
  engine::Vector3 axis{0, 1, 0};
  float speed = 0;
};

}  // namespace game
