#pragma once
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/fighters/Health.h"
#include "game/battle/fighters/IAlive.h"
#include "game/battle/fighters/IPlayerVehicle.h"
#include "game/core/Singleton.h"

namespace game {

class AnimationManager;
class CameraHandler;
class CameraTarget;
class GameStateManager;
class HealthBar;
class InputHandler;
class Joystick;
class PlayerModel;
class TargetHolder;

/// The player's armoured vehicle: steered by the joystick through its rigid
/// body in the physics step, hit like any fighter, and its death loses the
/// level.
class PlayerController : public Singleton<PlayerController>, public IAlive, public IPlayerVehicle {
 public:
  // Editor values.
  engine::Ref<engine::Transform> targetPos;
  /// Layers that stop the vehicle when the forward ray meets them.
  int layerMask = 0;
  engine::Ref<TargetHolder> targetHolder;
  engine::Ref<engine::ParticleSystem> explosionFx;

  static constexpr float RAY_LENGTH = 3;
  static constexpr float TURN_RATE = 10;

  FractionSide GetFractionSide() const override { return FractionSide::Support; }
  UnitState CurrentState() const override { return unitState; }
  engine::GameObject& SceneObject() const override { return gameObject(); }
  engine::Transform& TargetTransform() const override { return targetPos ? *targetPos : transform(); }
  bool IsDead() const override { return healthState.IsDead(); }
  engine::Event<IAlive&>& DeadEvent() override { return healthState.deadEvent; }
  engine::Event<>& DamageEvent() override { return healthState.damageEvent; }
  void ChangeState(UnitState newState) override { unitState = newState; }
  void GetDamage(int damagePoint) override;
  void Die() override;

  /// Doubles the health (a gold vehicle).
  void UpHealth();
  PlayerModel* GetPlayerModel() const { return playerModel.get(); }
  engine::Vector3 Position() const { return transform().position(); }
  engine::Rigidbody* Body() const { return rb.get(); }
  /// For tests and hosts without a joystick in the scene.
  void SetJoystick(Joystick* stick);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void OnVictory();

  UnitState unitState = UnitState::Prepare;
  engine::Ref<GameStateManager> stateManager;
  engine::Ref<InputHandler> inputHandler;
  engine::Ref<CameraHandler> cameraHandler;
  engine::Ref<CameraTarget> cameraTarget;
  engine::Ref<AnimationManager> animationManager;
  engine::Ref<HealthBar> healthBar;
  engine::Ref<Joystick> joystick;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<PlayerModel> playerModel;
  engine::Vector3 direction{0, 0, 0};
  Health healthState;
};

}  // namespace game
