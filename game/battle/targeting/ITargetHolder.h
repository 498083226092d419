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

  /// Both answers of one moment.
  struct Sight {
    bool enemyInRange = false;
    engine::Vector3 nearestEnemy{0, 0, 0};
  };
  /// EnemyInRange and GetNearestEnemy in one question, for a fighter that
  /// needs both in the same frame.
  virtual Sight Look() {
    const bool inRange = EnemyInRange();
    return {inRange, GetNearestEnemy()};
  }
};

}  // namespace game
