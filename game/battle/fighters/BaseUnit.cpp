#include "game/battle/fighters/BaseUnit.h"

#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/battle/death/MaterialSwapper.h"
#include "game/core/GameStateManager.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/battle/fighters/YawRotation.h"

namespace game {

namespace {
void Missing(const engine::Component& unit, const char* what) {
  engine::Debug::LogError(engine::Format("BaseUnit on '{0}': no {1}", unit.gameObject().name(), what));
}
}  // namespace

void BaseUnit::Inject(engine::Container& c) { stateManager = c.Resolve<GameStateManager>(); }

void BaseUnit::Awake() {
  characterMovement = GetComponent<CharacterMovement>();
  animationManager = GetComponent<AnimationManager>();
  materialSwapper = GetComponentInChildren<MaterialSwapper>();
  targetHolder = GetComponentInChildren<ITargetHolder>();
  unitModel = GetComponent<UnitModel>();
  if (!characterMovement) Missing(*this, "CharacterMovement on the object");
  if (!animationManager) Missing(*this, "AnimationManager on the object");
  if (!materialSwapper) Missing(*this, "MaterialSwapper below the object");
  if (!targetHolder) Missing(*this, "target holder below the object");
  if (!unitModel) Missing(*this, "UnitModel on the object");
  if (!meshTransform) Missing(*this, "mesh transform");
  // Stored on the animator because AnimationManager reads it back when it starts the attack state
  // and sets the playback speed from it.
  if (auto* anim = GetComponent<engine::Animator>(); anim && unitModel)
    anim->SetFloat(AnimationManager::ATTACK_SPEED_HASH, unitModel->GetUnitData().attackSpeed);
}

void BaseUnit::Start() {
  if (GameStateManager* state = stateManager.get()) {
    state->AttackStarted.Subscribe(*this, [this] {
      if (fractionSide != FractionSide::Enemy) return;
      ChangeState(UnitState::Idle);
      SetAgentDisabled(false);
    });
    state->Victory.Subscribe(*this, [this] {
      if (fractionSide == FractionSide::Support) ChangeState(UnitState::Victory);
    });
    state->Fail.Subscribe(*this, [this] {
      if (fractionSide == FractionSide::Enemy) ChangeState(UnitState::Victory);
    });
  }
  RecordStartRotation();
}

void BaseUnit::RecordStartRotation() { startRotation = transform().rotation(); }

void BaseUnit::Update() { UpdateState(); }

void BaseUnit::UpdateState() {
  if (healthState.IsDead()) return;
  switch (currentState) {
    case UnitState::Prepare:
      PrepareState();
      break;
    case UnitState::Idle:
      IdleState();
      break;
    case UnitState::Walk:
      WalkState();
      break;
    case UnitState::Attack:
      AttackState();
      break;
    case UnitState::Victory:
      VictoryState();
      break;
  }
}

void BaseUnit::PrepareState() { PlayAnimation(AnimationManager::IDLE_HASH); }

void BaseUnit::IdleState() {
  StopMoving();
  PlayAnimation(AnimationManager::IDLE_HASH);
  if (EnemyInRange()) ChangeState(UnitState::Attack);
}

void BaseUnit::WalkState() {
  // Setting the destination moves neither the unit nor its target holder, so
  // one answer serves the walk and the state.
  const ITargetHolder::Sight sight = Look();
  if (CharacterMovement* m = characterMovement.get()) m->Move(sight.nearestEnemy);
  PlayAnimation(AnimationManager::WALK_HASH);
  if (sight.enemyInRange) ChangeState(UnitState::Attack);
}

void BaseUnit::AttackState() {
  StopMoving();
  PlayAnimation(AnimationManager::ATTACK_HASH);
  // Turning the body moves neither the unit nor its target holder, so one
  // answer serves the turn and the state.
  const ITargetHolder::Sight sight = Look();
  Rotate(sight);
  if (!sight.enemyInRange) ChangeState(UnitState::Walk);
}

void BaseUnit::VictoryState() {
  StopMoving();
  PlayAnimation(AnimationManager::VICTORY_HASH);
}

void BaseUnit::Rotate(const ITargetHolder::Sight& sight) {
  engine::Transform* mesh = meshTransform.get();
  if (!mesh) return;
  if (!sight.enemyInRange) {
    mesh->SetRotation(startRotation);
    return;
  }
  engine::Vector3 d = sight.nearestEnemy - mesh->position();
  engine::Quaternion goal = YawRotation(engine::Atan2Deg(d.x, d.z));
  mesh->SetRotation(engine::Nlerp(mesh->rotation(), goal, engine::Clamp01(engine::Time::deltaTime() * TURN_RATE)));
}

void BaseUnit::ChangeState(UnitState newState) {
  if (healthState.IsDead()) return;
  currentState = newState;
}

void BaseUnit::GetDamage(int damagePoint) {
  if (fractionSide == FractionSide::Enemy && currentState == UnitState::Idle) ChangeState(UnitState::Walk);
  UnitModel* model = unitModel.get();
  if (model) model->healthPoints = Health::AfterHit(model->healthPoints, damagePoint);
  healthState.damageEvent();
  if (model && healthState.Falls(model->healthPoints)) Die();
}

void BaseUnit::Die() { healthState.Die(*this); }

engine::Transform& BaseUnit::TargetTransform() const {
  engine::Transform* t = targetPos.get();
  return t ? *t : transform();
}

CharacterMovement* BaseUnit::GetCharacterMovement() const { return characterMovement.get(); }
AnimationManager* BaseUnit::GetAnimationManager() const { return animationManager.get(); }
UnitModel* BaseUnit::GetUnitModel() const { return unitModel.get(); }
engine::Vector3 BaseUnit::Position() const { return transform().position(); }

bool BaseUnit::EnemyInRange() const {
  ITargetHolder* holder = targetHolder.get();
  // A missing holder counts as no enemy, which is why Rotate may use targetHolder unchecked once
  // this is true.
  return holder && holder->EnemyInRange();
}

ITargetHolder::Sight BaseUnit::Look() const {
  ITargetHolder* holder = targetHolder.get();
  return holder ? holder->Look() : ITargetHolder::Sight{};
}

void BaseUnit::PlayAnimation(int hash) const {
  // The handlers ask for their clip on every update and rely on SetAnimation to drop the repeats.
  if (AnimationManager* a = animationManager.get()) a->SetAnimation(hash);
}

void BaseUnit::StopMoving() const {
  if (CharacterMovement* m = characterMovement.get()) m->StopMove();
}

void BaseUnit::SetAgentDisabled(bool flag) const {
  if (CharacterMovement* m = characterMovement.get()) m->DisableAgent(flag);
}

void BaseUnit::SetDeadMaterial() const {
  if (MaterialSwapper* s = materialSwapper.get()) s->SetDeadMaterial();
}

void BaseUnit::DisableAnimator() const {
  if (AnimationManager* a = animationManager.get()) a->DisableAnimator();
}

}  // namespace game
