#include "game/bosses/Camp.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/death/RagdollController.h"
#include "game/battle/death/StickmanMaterialSwapper.h"
#include "game/battle/targeting/UnitTargetHolder.h"
#include "game/camera/CameraHandler.h"
#include "game/battle/fighters/UnitModel.h"
#include "game/ui/HudBars.h"

namespace game {

namespace {
// Passes the unit's attack speed to the animator. A missing part is skipped quietly, leaving the
// animator's own value.
void SetAttackSpeed(AnimationManager* anim, const UnitModel* model) {
  if (!anim || !model) return;
  if (engine::Animator* a = anim->GetAnimator())
    a->SetFloat(AnimationManager::ATTACK_SPEED_HASH, model->GetUnitData().attackSpeed);
}
}  // namespace

// --- the camp ---

void EnemyCamp::Awake() {
  Singleton<EnemyCamp>::Awake();
  ListBoss(*this);
  unitModel = GetComponent<UnitModel>();
  // The handler holds a plain pointer to the camera area, so the subscription is bound to that
  // area and not to the camp.
  if (UpCameraArea* up = upCamera.get()) MoveCameraUp.Subscribe(*up, [up] { up->OnMoveCameraUp(); });
}

// Falls back to the camp's own transform, so callers always get something to aim at.
engine::Transform& EnemyCamp::TargetTransform() const {
  engine::Transform* t = targetTransform.get();
  return t ? *t : transform();
}

void EnemyCamp::Inject(engine::Container& c) { healthBar = c.Resolve<BossBar>(); }

void EnemyCamp::Start() {
  const int hp = unitModel ? unitModel->healthPoints : 0;
  if (BossBar* bar = healthBar.get()) {
    bar->SetMaxValue(hp, hp);
    bar->SetCurrentValue(hp);
  } else {
    engine::Debug::LogWarning(engine::Format("Enemy camp '{0}': no boss bar in the scene", gameObject().name()));
  }
  StartRoutine(CheckTargetsRoutine());
  // The range test stays where it is while the camp's parts fall.
  if (TargetHolder* holder = targetHolder.get()) holder->transform().SetParent(nullptr, true);
}

engine::Routine EnemyCamp::CheckTargetsRoutine() {
  co_await engine::WaitForSeconds{CHECK_SECONDS};
  for (;;) {
    if (healthState.IsDead()) co_return;
    TargetHolder* holder = targetHolder.get();
    if (holder && holder->EnemyInRange()) {
      revealed = true;
      ShowCamp(*this);
      Attack(UnitState::Attack);
      MoveCameraUp();
      if (!healthState.IsDead())
        if (BossBar* bar = healthBar.get()) bar->SetSliderAplha(1);
      co_return;
    }
    Idle(UnitState::Idle);
    co_await engine::WaitForSeconds{CHECK_SECONDS};
  }
}

void EnemyCamp::GetDamage(int damagePoint) {
  UnitModel* model = unitModel.get();
  if (healthState.IsDead() || !model) return;
  model->healthPoints = Health::AfterHit(model->healthPoints, damagePoint);
  if (BossBar* bar = healthBar.get()) bar->SetCurrentValue(model->healthPoints);
  if (healthState.Falls(model->healthPoints)) Die();
}

void EnemyCamp::Die() {
  if (!healthState.Die(*this)) return;
  if (engine::Renderer* wall = forwardWall.get()) wall->SetEnabled(false);
}

// --- the camp's shooters ---

void CampUnit::Awake() {
  enemyCamp = GetComponentInParent<EnemyCamp>();
  animationManager = GetComponent<AnimationManager>();
  ragdollController = GetComponentInChildren<RagdollController>(true);
  materialSwapper = GetComponentInChildren<StickmanMaterialSwapper>(true);
  // The camp's model is set in EnemyCamp::Awake, so the camp has to wake before its shooters for
  // the speed to be applied.
  if (EnemyCamp* camp = enemyCamp.get()) SetAttackSpeed(animationManager.get(), camp->GetUnitModel());
}

void CampUnit::Start() {
  EnemyCamp* camp = enemyCamp.get();
  if (!camp) return;
  // The connections are kept so that DeathState can end all three together.
  connections.push_back(camp->Attack.Subscribe(*this, [this](UnitState s) { ChangeState(s); }));
  connections.push_back(camp->Idle.Subscribe(*this, [this](UnitState s) { ChangeState(s); }));
  connections.push_back(camp->DeadEvent().Subscribe(*this, [this](IAlive&) { DeathState(); }));
}

// The state is stored even with no animation manager, and states other than Attack and Idle leave
// the current animation running.
void CampUnit::ChangeState(UnitState s) {
  currentState = s;
  AnimationManager* anim = animationManager.get();
  if (!anim) return;
  if (s == UnitState::Attack) anim->SetAnimation(AnimationManager::ATTACK_HASH);
  if (s == UnitState::Idle) anim->SetAnimation(AnimationManager::IDLE_HASH);
}

void CampUnit::DeathState() {
  if (StickmanMaterialSwapper* m = materialSwapper.get()) m->SetDeadMaterial();
  // The animator must stop before the ragdoll starts, or it would go on posing the bones that
  // physics should move. Disconnecting afterwards keeps later camp events from animating the body.
  if (AnimationManager* anim = animationManager.get()) anim->DisableAnimator();
  if (RagdollController* r = ragdollController.get()) r->ActivateRagdoll(true);
  UnsubsribeOnEvents();
}

void CampUnit::UnsubsribeOnEvents() {
  for (auto& c : connections) c.Disconnect();
  connections.clear();
}

// --- towers ---

void Tower::Awake() {
  targerHolder = GetComponentInChildren<UnitTargetHolder>(true);
  partManager = GetComponentInChildren<CampPartManager>(true);
  boxCollider = GetComponent<engine::BoxCollider>();
  unitModel = GetComponent<UnitModel>();
  // Taken before any hit, as every shake swings around this value and returns to it.
  baseScale = transform().localScale();
  if (!boxCollider)
    engine::Debug::LogError(engine::Format("Tower '{0}': no box collider on its object", gameObject().name()));
}

engine::Transform& Tower::TargetTransform() const {
  engine::Transform* t = towerTarget.get();
  return t ? *t : transform();
}

// Gives the soldiers their idle animation at once instead of waiting for the first change of
// range.
void Tower::Start() { ChangeState(UnitState::Idle); }

void Tower::Update() {
  UnitTargetHolder* holder = targerHolder.get();
  if (healthState.IsDead() || !holder) return;
  const bool inRange = holder->EnemyInRange();
  if (towerState == UnitState::Idle && inRange) ChangeState(UnitState::Attack);
  else if (towerState == UnitState::Attack && !inRange) ChangeState(UnitState::Idle);
}

void Tower::ChangeState(UnitState newState) {
  // A tower cannot walk, so the request is dropped and both it and its soldiers keep their state.
  if (newState == UnitState::Walk) return;
  towerState = newState;
  for (auto& u : towerUnits)
    if (TowerUnit* unit = u.get()) unit->ChangeState(newState);
}

void Tower::Shake() {
  // Each shake replaces the last and swings around the stored base scale,
  // so steady fire never leaves the tower distorted.
  shake.Kill();
  transform().SetLocalScale(baseScale);
  const engine::Vector3 base = baseScale;
  engine::Ref<engine::Transform> self(&transform());
  // Shared pointers let the step function keep its values from one call to the next. The step
  // starts at -1 so that the first call, with step 0, already picks a swing.
  auto offset = std::make_shared<engine::Vector3>(0, 0, 0);
  auto step = std::make_shared<int>(-1);
  shake = engine::Tweens::To([] { return 0.0f; },
                             [self, base, offset, step](float t) {
                               engine::Transform* tr = self.get();
                               if (!tr) return;
                               // Splits the second into ten swings: t = 0.25 is swing 2. At t = 1
                               // the product is 10, and the limit of 9 prevents an extra swing at
                               // the end.
                               const int now = std::min(static_cast<int>(t * SHAKE_VIBRATO), SHAKE_VIBRATO - 1);
                               if (now != *step) {
                                 *step = now;
                                 *offset = engine::Random::insideUnitSphere() * (SHAKE_STRENGTH / 100.0f);
                               }
                               // The swing dies away over time: an offset of 0.1 at t = 0.5 scales
                               // that axis by 1.05, and at t = 1 nothing of it is left.
                               const float fade = 1 - t;
                               tr->SetLocalScale({base.x * (1 + offset->x * fade), base.y * (1 + offset->y * fade),
                                                  base.z * (1 + offset->z * fade)});
                             },
                             1.0f, SHAKE_SECONDS)
              .SetEase(engine::Ease::Linear)
              .SetTarget(*this)
              .OnComplete([self, base] {
                if (engine::Transform* tr = self.get()) tr->SetLocalScale(base);
              });
}

void Tower::GetDamage(int damagePoint) {
  UnitModel* model = unitModel.get();
  if (healthState.IsDead() || !model) return;
  model->healthPoints = Health::AfterHit(model->healthPoints, damagePoint);
  Shake();
  if (healthState.Falls(model->healthPoints)) Die();
}

void Tower::Die() {
  if (!healthState.Die(*this)) return;
  if (CampPartManager* parts = partManager.get()) parts->Explode();
  for (auto& u : towerUnits)
    if (TowerUnit* unit = u.get()) unit->Die();
  if (engine::BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
  if (engine::Renderer* mesh = towerMesh.get()) mesh->SetEnabled(false);
}

// --- tower soldiers ---

void TowerUnit::Awake() { animationManager = GetComponent<AnimationManager>(); }

void TowerUnit::Start() {
  // Done in Start because Tower::Awake has to fill in the model first.
  if (Tower* tower = GetComponentInParent<Tower>()) SetAttackSpeed(animationManager.get(), tower->GetUnitModel());
}

void TowerUnit::Update() {
  UnitTargetHolder* holder = targetHolder.get();
  if (!holder || !holder->EnemyInRange()) return;
  const engine::Vector3 d = holder->GetNearestEnemy() - transform().position();
  // Only the heading counts, so the soldier stays upright whatever the height difference. An
  // offset of (1, 0, 1) gives 45 degrees.
  const engine::Quaternion goal = engine::Euler(0, engine::Atan2Deg(d.x, d.z), 0);
  // The share of the remaining turn made this frame: at 60 frames a second it is 15 / 60 = 0.25.
  // The clamp stops a frame longer than 1/15 s from turning past the target.
  const float f = std::clamp(engine::Time::deltaTime() * TURN_RATE, 0.0f, 1.0f);
  transform().SetRotation(engine::Nlerp(transform().rotation(), goal, f));
}

void TowerUnit::ChangeState(UnitState s) {
  unitState = s;
  // Every state other than Idle plays the attack animation.
  if (AnimationManager* anim = animationManager.get())
    anim->SetAnimation(s == UnitState::Idle ? AnimationManager::IDLE_HASH : AnimationManager::ATTACK_HASH);
}

// The whole figure vanishes, with no ragdoll as the camp's shooters have.
void TowerUnit::Die() { gameObject().SetActive(false); }

// --- debris ---

void CampPart::Awake() {
  meshRenderer = GetComponent<engine::Renderer>();
  meshCollider = GetComponent<engine::MeshCollider>();
  rb = GetComponent<engine::Rigidbody>();
  if (engine::Renderer* r = meshRenderer.get()) r->SetEnabled(false);
  if (engine::MeshCollider* c = meshCollider.get()) c->SetEnabled(false);
  if (engine::Rigidbody* b = rb.get()) {
    // With gravity off and the body kinematic, the hidden piece stays in place on its structure.
    b->useGravity = false;
    b->isKinematic = true;
  }
}

// Detaches the piece with its world pose kept, so it no longer depends on the structure it came
// from. The flag decides whether it can collide while it falls.
void CampPart::Release(bool collider) {
  active = true;
  transform().SetParent(nullptr, true);
  if (engine::Renderer* r = meshRenderer.get()) r->SetEnabled(true);
  if (engine::MeshCollider* c = meshCollider.get()) c->SetEnabled(collider);
  if (engine::Rigidbody* b = rb.get()) {
    b->isKinematic = false;
    b->useGravity = true;
  }
}

// The piece falls for 2 s, then shrinks to nothing in 0.8 s. It is left at zero scale, not
// destroyed.
void CampPart::ActivatePart() {
  Release(true);
  // Bound to the piece: a reloaded scene cancels the shrink.
  DelayCall(SHRINK_AFTER_MS, [this] { engine::Tweens::Scale(transform(), 0.0f, SHRINK_SECONDS).SetTarget(*this); });
}

void CampPart::ActivatePart(engine::Vector3 explosionPosition) {
  // Release comes first because a kinematic body does not respond to forces. The collider stays
  // off here, so the pieces pass through things as they fly.
  Release(false);
  if (engine::Rigidbody* b = rb.get()) b->AddExplosionForce(EXPLOSION_FORCE, explosionPosition, EXPLOSION_RADIUS);
  DelayCall(SHRINK_AFTER_MS, [this] { engine::Tweens::Scale(transform(), 0.0f, SHRINK_SECONDS).SetTarget(*this); });
}

void CampPartManager::Awake() {
  campParts.clear();
  for (CampPart* p : GetComponentsInChildren<CampPart>(true)) campParts.emplace_back(p);
  // A tower calls Explode itself from Die, so only a camp's manager needs the death event.
  if (isTowerManager) return;
  enemyCamp = GetComponentInParent<EnemyCamp>();
  if (EnemyCamp* camp = enemyCamp.get())
    campDead = camp->DeadEvent().Subscribe(*this, [this](IAlive& a) { Explode(a); });
}

void CampPartManager::Explode(IAlive&) {
  campDead.Disconnect();
  Explode();
}

void CampPartManager::Explode() {
  if (isExplode) return;
  // Set before any piece is released, so a second call, by event or directly, does nothing.
  isExplode = true;
  // A snapshot: each piece leaves this manager's subtree as it falls.
  const auto parts = campParts;
  for (auto& p : parts)
    if (CampPart* part = p.get()) part->ActivatePart();
}

}  // namespace game
