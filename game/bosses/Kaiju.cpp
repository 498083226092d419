#include "game/bosses/Kaiju.h"

#include "engine/anim/Animator.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "game/battle/targeting/TargetHolder.h"
#include "game/camera/CameraHandler.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/ui/HudBars.h"

namespace game {

void KaijuAnimationManager::SetAnimation(int hash) {
  // UpdateState asks for its clip every frame; without this test the cross-fade would restart each
  // time.
  if (hash == previousAnimHash) return;
  previousAnimHash = hash;
  if (engine::Animator* a = GetAnimator()) a->CrossFade(hash, KAIJU_TRANSITION, -1);
}

bool KaijuAnimationManager::OnAnimationEvent(std::string_view function, const engine::AnimationEvent& event) {
  if (function == "IsCameOut") {
    IsCameOut();
    return true;
  }
  return AnimationManager::OnAnimationEvent(function, event);
}

void Kaiju::Inject(engine::Container& c) { healthBar = c.Resolve<BossBar>(); }

void Kaiju::Awake() {
  ListBoss(*this);
  BindService(*this);
  kaijuAnimManager = GetComponentInChildren<KaijuAnimationManager>(true);
  unitModel = GetComponent<UnitModel>();
  if (engine::Animator* a = GetComponent<engine::Animator>(); a && unitModel)
    a->SetFloat(AnimationManager::ATTACK_SPEED_HASH, unitModel->GetUnitData().attackSpeed);
  if (KaijuAnimationManager* anim = kaijuAnimManager.get())
    cameOutConnection = anim->CameOut.Subscribe(*this, [this] { OnCameOut(); });
  if (UpCameraArea* up = upCamera.get()) MoveCameraUp.Subscribe(*up, [up] { up->OnMoveCameraUp(); });
  StartRoutine(CameOutRoutine());
}

void Kaiju::Start() {
  const int hp = unitModel ? unitModel->healthPoints : 0;
  if (BossBar* bar = healthBar.get()) {
    bar->SetMaxValue(hp, hp);
    bar->SetCurrentValue(hp);
  } else {
    engine::Debug::LogWarning(engine::Format("Kaiju '{0}': no boss bar in the scene", gameObject().name()));
  }
}

engine::Transform& Kaiju::TargetTransform() const {
  engine::Transform* t = targetTransform.get();
  return t ? *t : transform();
}

engine::Routine Kaiju::CameOutRoutine() {
  if (engine::Renderer* r = meshRenderer.get()) r->SetEnabled(false);
  engine::WaitUntil inRange{[this] {
    TargetHolder* holder = targetHolder.get();
    return healthState.IsDead() || (holder && holder->EnemyInRange());
  }};
  co_await inRange;
  // Killed while hidden: it never comes out.
  if (healthState.IsDead()) co_return;
  cameOut = true;
  KaijuCameOut(*this);
  MoveCameraUp();
  if (engine::Renderer* r = meshRenderer.get()) r->SetEnabled(true);
  if (KaijuAnimationManager* anim = kaijuAnimManager.get())
    anim->SetAnimation(KaijuAnimationManager::CAME_OUT_HASH);
}

void Kaiju::OnCameOut() {
  // One use only: a repeated clip event would otherwise throw a fighting monster back to Idle.
  cameOutConnection.Disconnect();
  ChangeState(UnitState::Idle);
}

void Kaiju::ChangeState(UnitState newState) {
  if (newState == UnitState::Walk || healthState.IsDead()) return;
  currentState = newState == UnitState::Prepare ? UnitState::Idle : newState;
}

void Kaiju::Update() { UpdateState(); }

void Kaiju::UpdateState() {
  if (healthState.IsDead()) return;
  TargetHolder* holder = targetHolder.get();
  KaijuAnimationManager* anim = kaijuAnimManager.get();
  const bool inRange = holder && holder->EnemyInRange();
  if (currentState == UnitState::Idle) {
    if (anim) anim->SetAnimation(AnimationManager::IDLE_HASH);
    if (inRange) ChangeState(UnitState::Attack);
  } else if (currentState == UnitState::Attack) {
    if (BossBar* bar = healthBar.get()) bar->SetSliderAplha(1);
    if (anim) anim->SetAnimation(AnimationManager::ATTACK_HASH);
    if (!inRange) ChangeState(UnitState::Idle);
  }
}

void Kaiju::GetDamage(int damagePoint) {
  UnitModel* model = unitModel.get();
  // A dead monster takes no more hits, as a dead camp takes none.
  if (healthState.IsDead() || !model) return;
  model->healthPoints = Health::AfterHit(model->healthPoints, damagePoint);
  if (BossBar* bar = healthBar.get()) bar->SetCurrentValue(model->healthPoints);
  if (healthState.Falls(model->healthPoints)) Die();
}

void Kaiju::Die() {
  if (!healthState.Die(*this)) return;
  if (KaijuAnimationManager* anim = kaijuAnimManager.get()) anim->SetAnimation(KaijuAnimationManager::DIE_HASH);
  StartRoutine(FallRoutine());
}

engine::Routine Kaiju::FallRoutine() {
  co_await engine::WaitForSeconds{SINK_AFTER};
  if (KaijuAnimationManager* anim = kaijuAnimManager.get()) anim->DisableAnimator();
  engine::Transform* mesh = meshTransform.get();
  if (!mesh) co_return;
  engine::Vector3 p = mesh->position();
  // The step is per frame, not per second: from height 0 it takes about 150 frames to reach -15.
  // The reference is tested again each time, as the mesh may be gone after a wait.
  while (meshTransform && meshTransform->position().y > SINK_DEPTH) {
    p.y -= SINK_STEP;
    meshTransform->SetPosition(p);
    co_await engine::NextFrame{};
  }
}

bool Kaiju::OnAnimationEvent(std::string_view function, const engine::AnimationEvent&) {
  if (function != "OnFall") return false;
  OnFall();
  return true;
}

}  // namespace game
