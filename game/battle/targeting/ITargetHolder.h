#pragma once
#include "engine/math/Math.h"

namespace game {

/// What a fighter asks its target holder (a component on a child object that
/// keeps the fighter's targets) every frame.  The targeting components
/// implement it.
class ITargetHolder {
 public:
  virtual ~ITargetHolder() = default;
  /// Whether the fighter may attack now.
  virtual bool EnemyInRange() = 0;
  /// The position of the nearest target; zero when there is none.
  virtual engine::Vector3 GetNearestEnemy() = 0;
};

}  // namespace game
