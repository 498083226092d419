#pragma once
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/time/Routine.h"
#include "game/battle/fighters/Health.h"
#include "game/battle/fighters/IAlive.h"

namespace game {

class BossBar;
class UnitManager;

/// The health of a boss without unit stats (the mini-boss tank, the bonus
/// monster): it takes the player's vehicle's health, once on request or at
/// every announced change of it, and shows it on a boss bar when one is set.
class Live : public engine::Component, public IAlive {
 public:
  // Editor values.
  FractionSide fractionSide = FractionSide::Enemy;
  UnitState unitState = UnitState::Idle;
  engine::Ref<engine::Transform> targetPoint;
  engine::Ref<BossBar> bossBar;
  bool isMiniBoss = false;

  int CurrentHealth() const { return health; }
  /// Sets the health; raises DamageEvent, and DeadEvent once, at the first
  /// fall to zero or below.
  void SetCurrentHealth(int value);
  int MaxHealth() const { return maxHealth; }

  FractionSide GetFractionSide() const override { return fractionSide; }
  UnitState CurrentState() const override { return unitState; }
  void SetCurrentState(UnitState s) { unitState = s; }
  engine::GameObject& SceneObject() const override { return gameObject(); }
  engine::Transform& TargetTransform() const override;
  bool IsDead() const override { return healthState.IsDead(); }
  engine::Event<IAlive&>& DeadEvent() override { return healthState.deadEvent; }
  engine::Event<>& DamageEvent() override { return healthState.damageEvent; }
  /// An enemy group's wake-up does nothing to a boss.
  void ChangeState(UnitState) override {}
  void GetDamage(int damagePoint) override;
  /// Marks the boss dead, without an event.
  void Die() override { healthState.MarkDead(); }

  /// The mini-boss: the vehicle's health now.
  void SetHealthToMiniBoss();
  /// The bonus monster: the vehicle's health at each of its announcements.
  void SetHealthOnEvent(int healthPoint);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Fill(int h);
  engine::Routine FollowVehicle();

  engine::Ref<UnitManager> unitManager;
  int maxHealth = 0;
  int health = 1;
  Health healthState;
};

}  // namespace game
