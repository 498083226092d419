#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "game/data/GameEnums.h"

namespace game {

/// Everything that can be hit in a battle: army units, the player's vehicle,
/// the camp and towers, the bosses.
class IAlive {
 public:
  virtual ~IAlive() = default;

  virtual FractionSide GetFractionSide() const = 0;
  virtual UnitState CurrentState() const = 0;
  /// The fighter's own scene object.
  virtual engine::GameObject& SceneObject() const = 0;
  /// Switches the fighter's own scene object on for a live object, off for none.
  void SetSceneObject(const engine::GameObject* value) { SceneObject().SetActive(value != nullptr); }
  /// What others aim at and measure distances to.
  virtual engine::Transform& TargetTransform() const = 0;
  /// Once true, it stays true: a fighter never comes back to life.
  virtual bool IsDead() const = 0;
  /// Raised once, when the fighter dies.
  virtual engine::Event<IAlive&>& DeadEvent() = 0;
  /// Raised after each hit by the fighters that count hits; others never raise it.
  virtual engine::Event<>& DamageEvent() = 0;
  virtual void ChangeState(UnitState newState) = 0;
  /// Takes a whole number of damage points.
  virtual void GetDamage(int damagePoint) = 0;
  virtual void Die() = 0;
};

}  // namespace game
