#include "game/vehicle/PlayerController.h"

#include <algorithm>
#include <cstdint>

#include "engine/di/Container.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/targeting/TargetHolder.h"
#include "game/board/InputHandler.h"
#include "game/camera/CameraHandler.h"
#include "game/core/GameStateManager.h"
#include "game/input/Joystick.h"
#include "game/ui/HudBars.h"
#include "game/vehicle/PlayerModel.h"

namespace game {

void PlayerController::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  inputHandler = c.Resolve<InputHandler>();
  cameraHandler = c.Resolve<CameraHandler>();
  cameraTarget = c.Resolve<CameraTarget>();
}

void PlayerController::Awake() {
  Singleton<PlayerController>::Awake();
  animationManager = GetComponent<AnimationManager>();
  rb = GetComponent<engine::Rigidbody>();
  playerModel = GetComponent<PlayerModel>();
  // The cameras are older than the vehicle: it tells them what to follow.
  if (CameraHandler* cameras = cameraHandler.get()) cameras->SetVehicle(transform());
  if (CameraTarget* target = cameraTarget.get()) target->SetVehicle(transform());
}

void PlayerController::Start() {
  // The vehicle's own bar rides on it.
  healthBar = GetComponentInChildren<HealthBar>(true);
  if (!joystick)
    if (InputHandler* input = inputHandler.get()) joystick = input->GetJoystick();
  if (GameStateManager* state = stateManager.get())
    state->Victory.Subscribe(*this, [this] { OnVictory(); });
}

void PlayerController::SetJoystick(Joystick* stick) { joystick = stick; }

void PlayerController::FixedUpdate() {
  Joystick* stick = joystick.get();
  const float dt = engine::Time::fixedDeltaTime();
  if (stick && stick->IsDragging() && !healthState.IsDead()) {
    float yaw = engine::Atan2Deg(stick->Horizontal(), stick->Vertical());
    engine::Vector3 e = transform().eulerAngles();
    engine::Quaternion goal = engine::Euler(e.x, yaw, e.z);
    transform().SetRotation(engine::Nlerp(transform().rotation(), goal, std::clamp(TURN_RATE * dt, 0.0f, 1.0f)));
  }
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  // A dead or held vehicle stops even with something ahead: it must not slide on.
  if (healthState.IsDead() || !stick || !stick->EnableInput()) {
    body->SetVelocity({0, 0, 0});
    return;
  }
  if (engine::Physics::Raycast(transform().position(), transform().forward(), RAY_LENGTH, layerMask,
                               engine::QueryTriggerInteraction::Ignore))
    return;
  direction = {stick->Horizontal(), 0, stick->Vertical()};
  engine::Vector3 v = engine::Magnitude(direction) > 0.00001f ? engine::Normalized(direction) : engine::Vector3(0, 0, 0);
  const PlayerModel* model = playerModel.get();
  body->SetVelocity(v * (model ? model->GetUnitData().moveSpeed : 0.0f));
}

void PlayerController::Update() {
  if (unitState == UnitState::Victory) return;
  AnimationManager* anim = animationManager.get();
  if (!anim) return;
  if (healthState.IsDead()) anim->DisableAnimator();
  TargetHolder* holder = targetHolder.get();
  anim->SetAnimation(holder && holder->EnemyInRange() ? AnimationManager::ATTACK_HASH : AnimationManager::WALK_HASH);
}

void PlayerController::GetDamage(int damagePoint) {
  if (healthState.IsDead()) return;
  PlayerModel* model = playerModel.get();
  if (!model) return;
  model->SetHealthPoints(Health::AfterHit(model->HealthPoints(), damagePoint));
  if (HealthBar* bar = healthBar.get()) bar->SetCurrentValue(model->HealthPoints());
  if (healthState.Falls(model->HealthPoints())) Die();
}

void PlayerController::Die() {
  if (!healthState.Die(*this)) return;
  if (engine::ParticleSystem* fx = explosionFx.get()) fx->Play();
  if (GameStateManager* state = stateManager.get()) state->ChangeState(GameState::Fail);
}

void PlayerController::OnVictory() {
  if (AnimationManager* anim = animationManager.get()) anim->SetAnimation(AnimationManager::VICTORY_HASH);
  unitState = UnitState::Victory;
}

void PlayerController::UpHealth() {
  PlayerModel* model = playerModel.get();
  if (!model) return;
  model->SetHealthPoints(static_cast<int>(std::min<long long>(2LL * model->HealthPoints(), INT32_MAX)));
  if (HealthBar* bar = healthBar.get()) {
    bar->SetMaxValue(model->HealthPoints(), model->HealthPoints());
    bar->SetCurrentValue(model->HealthPoints());
  }
}

}  // namespace game
