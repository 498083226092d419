#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/battle/fighters/Health.h"
#include "game/battle/fighters/IAlive.h"
#include "game/battle/targeting/ITargetHolder.h"

namespace game {

class AnimationManager;
class CharacterMovement;
class GameStateManager;
class MaterialSwapper;
class UnitModel;

/// An army unit: a five-state machine run every frame (prepare, idle, walk,
/// attack, victory), its health and death.  Shooting is the attack clip's
/// business (AnimationManager), aiming its target holder's.
class BaseUnit : public engine::Component, public virtual IAlive {
 public:
  // Set by the template that builds the object.
  FractionSide fractionSide = FractionSide::Support;
  UnitState currentState = UnitState::Prepare;
  /// The visual body that turns toward targets.
  engine::Ref<engine::Transform> meshTransform;
  /// The aim point; the unit's own transform when unset.
  engine::Ref<engine::Transform> targetPos;

  static constexpr float TURN_RATE = 10;

  // IAlive
  FractionSide GetFractionSide() const override { return fractionSide; }
  UnitState CurrentState() const override { return currentState; }
  engine::GameObject& SceneObject() const override { return gameObject(); }
  engine::Transform& TargetTransform() const override;
  bool IsDead() const override { return healthState.IsDead(); }
  engine::Event<IAlive&>& DeadEvent() override { return healthState.deadEvent; }
  engine::Event<>& DamageEvent() override { return healthState.damageEvent; }
  /// Ignored once dead; the new state runs from the next frame.
  void ChangeState(UnitState newState) override;
  /// An idle enemy starts walking; health drops by the hit rule (also when
  /// dead) and the first hit that brings it to 0 or below kills.
  void GetDamage(int damagePoint) override;
  /// Raises DeadEvent the first time only.
  void Die() override;

  CharacterMovement* GetCharacterMovement() const;
  ITargetHolder* GetTargetHolder() const { return targetHolder.get(); }
  AnimationManager* GetAnimationManager() const;
  UnitModel* GetUnitModel() const;
  engine::Vector3 Position() const;
  engine::Quaternion StartRotation() const { return startRotation; }

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

  virtual void UpdateState();
  virtual void PrepareState();
  virtual void IdleState();
  virtual void WalkState();
  virtual void AttackState();
  virtual void VictoryState();
  /// Turns the body toward the nearest target, or back to the start rotation
  /// at once when none is in range (`sight`, this frame's answer).
  virtual void Rotate(const ITargetHolder::Sight& sight);

  bool EnemyInRange() const;
  /// The target holder's two answers (none without a holder).
  ITargetHolder::Sight Look() const;
  void PlayAnimation(int hash) const;
  void StopMoving() const;
  void SetAgentDisabled(bool flag) const;
  void SetDeadMaterial() const;
  void DisableAnimator() const;
  void RecordStartRotation();

  engine::Ref<CharacterMovement> characterMovement;
  engine::Ref<AnimationManager> animationManager;
  engine::Ref<MaterialSwapper> materialSwapper;
  engine::Ref<ITargetHolder> targetHolder;
  engine::Ref<UnitModel> unitModel;
  engine::Ref<GameStateManager> stateManager;
  engine::Quaternion startRotation = engine::QuaternionIdentity();
  Health healthState;
};

}  // namespace game
