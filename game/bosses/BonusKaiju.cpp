#include "game/bosses/BonusKaiju.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/pool/ObjectPool.h"
#include "game/battle/weapons/Projectile.h"
#include "game/bosses/Camp.h"
#include "game/bosses/Live.h"
#include "game/camera/CameraHandler.h"
#include "game/core/AudioManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/vehicle/PlayerController.h"

namespace game {

// --- animator ---

void BonusKaijuAnimator::Awake() {
  animator = GetComponent<engine::Animator>();
  if (engine::Animator* a = animator.get()) a->SetFloat("attackSpeed", 1);
}

void BonusKaijuAnimator::ChangeAnim(int animHash) {
  // Update asks for the same animation every frame, and without this check the cross-fade would
  // restart each time. It also means a state replays only after a different one was requested.
  if (animHash == currentHash) return;
  currentHash = animHash;
  if (engine::Animator* a = animator.get()) a->CrossFade(animHash, TRANSITION, -1);
}

// --- target points ---

void TowerPoint::Awake() {
  isPlayer = standsForPlayer;
  if (!isPlayer) alive = GetComponent<Tower>();
  else vehicleSpawn = GetComponent<PlayerSpawnPoint>();
}

engine::Vector3 TowerPoint::Position() const {
  if (isPlayer)
    if (PlayerController* player = vehicleSpawn ? vehicleSpawn->Vehicle() : nullptr) return player->transform().position();
  return transform().position();
}

void TowerPoint::Die() {
  if (isPlayer) {
    if (PlayerController* player = vehicleSpawn ? vehicleSpawn->Vehicle() : nullptr) player->GetDamage(SMASH_DAMAGE);
  } else if (Tower* tower = alive.get()) {
    tower->GetDamage(SMASH_DAMAGE);
  }
  isAlive = false;
}

// --- the monster ---

void BonusLevelKaiju::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  cameraHandler = c.Resolve<CameraHandler>();
}

void BonusLevelKaiju::Awake() {
  animator = GetComponent<BonusKaijuAnimator>();
  agent = GetComponent<engine::NavMeshAgent>();
  live = GetComponent<Live>();
}

void BonusLevelKaiju::Start() {
  if (GameStateManager* state = stateManager.get())
    state->AttackStarted.Subscribe(*this, [this] { SetState(UnitState::Walk); });
  if (Live* l = live.get()) l->DeadEvent().Subscribe(*this, [this](IAlive&) { Dead(); });
  SetState(UnitState::Idle);
}

void BonusLevelKaiju::SetState(UnitState s) {
  if (Live* l = live.get()) l->SetCurrentState(s);
}

void BonusLevelKaiju::Stop() {
  // Making its own position the destination halts the agent without disabling it.
  if (engine::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->SetDestination(transform().position());
}

bool BonusLevelKaiju::AnyAlive() const {
  return std::any_of(towersPoints.begin(), towersPoints.end(), [](const engine::Ref<TowerPoint>& p) {
    return p && p->IsALive();
  });
}

void BonusLevelKaiju::Update() {
  Live* l = live.get();
  // Once dead, no state may run, or its animation would replace the death started by Dead.
  if (!l || l->IsDead()) return;
  BonusKaijuAnimator* anim = animator.get();
  switch (l->CurrentState()) {
    case UnitState::Idle:
      Stop();
      if (anim) anim->ChangeAnim(BonusKaijuAnimator::IDLE_HASH);
      break;
    case UnitState::Walk: {
      // Nothing left to smash: it stands instead of heading for the origin.
      if (!AnyAlive()) {
        SetState(UnitState::Idle);
        break;
      }
      if (anim) anim->ChangeAnim(BonusKaijuAnimator::MOVE_HASH);
      const engine::Vector3 goal = GetNearestTower();
      if (engine::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->SetDestination(goal);
      // With attackDistance 10, a goal 9.5 away switches to Attack, and the next Update stops the
      // monster and starts the blow.
      if (engine::Distance(transform().position(), goal) <= attackDistance) SetState(UnitState::Attack);
      break;
    }
    // No timer ends this state; the HitTower event from the attack animation does.
    case UnitState::Attack:
      Stop();
      if (anim) anim->ChangeAnim(BonusKaijuAnimator::ATTACK_HASH);
      break;
    default:
      break;
  }
}

engine::Vector3 BonusLevelKaiju::GetNearestTower() {
  // A live target is kept even if another point is now nearer, so the monster does not waver
  // between two. One chosen at distance 30 stays chosen when another comes within 12.
  if (TowerPoint* t = currentTarget.get(); t && t->IsALive()) return t->Position();
  const engine::Vector3 here = transform().position();
  TowerPoint* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& p : towersPoints) {
    TowerPoint* point = p.get();
    if (!point || !point->IsALive()) continue;
    const float d = engine::Distance(here, point->Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = point;
    }
  }
  // Update tests AnyAlive first, so it does not walk towards this zero point.
  if (!best) return {0, 0, 0};
  currentTarget = best;
  return best->Position();
}

void BonusLevelKaiju::HitTower() {
  Live* l = live.get();
  // A blow that lands after the fall would pre-empt its victory.
  if (!l || l->IsDead()) return;
  TowerPoint* target = currentTarget.get();
  // The target may have been marked dead since the swing began; the monster then goes back to
  // choosing another, or rests if none is left.
  if (!target || !target->IsALive()) {
    SetState(AnyAlive() ? UnitState::Walk : UnitState::Idle);
    return;
  }
  target->Die();
  // Runs after Die, which still needs the point, and drops null entries as well. currentTarget may
  // keep pointing at the smashed one, because GetNearestTower checks that it is alive.
  std::erase_if(towersPoints, [target](const engine::Ref<TowerPoint>& p) { return p.get() == target || !p; });
  SetState(towersPoints.empty() ? UnitState::Idle : UnitState::Walk);
  if (CameraHandler* h = cameraHandler.get()) h->ShakeCamera();
}

void BonusLevelKaiju::Dead() {
  // Has to come before the agent is disabled, since Stop ignores an inactive agent.
  Stop();
  if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(false);
  if (BonusKaijuAnimator* anim = animator.get()) anim->ChangeAnim(BonusKaijuAnimator::DIE_HASH);
}

void BonusLevelKaiju::OnFall() {
  if (GameStateManager* state = stateManager.get()) state->ChangeState(GameState::Victory);
  if (CameraHandler* h = cameraHandler.get()) h->ShakeCamera();
}

// Returns true only for the two events handled here; the comma runs the handler first and then
// yields true.
bool BonusLevelKaiju::OnAnimationEvent(std::string_view function, const engine::AnimationEvent&) {
  if (function == "HitTower") return HitTower(), true;
  if (function == "OnFall") return OnFall(), true;
  return false;
}

// --- the bonus gun ---

void BonusLevelWeapon::Inject(engine::Container& c) {
  audioManager = c.Resolve<AudioManager>();
  projectileTarget = c.Resolve<ProjectileTarget>();
  cameraHandler = c.Resolve<CameraHandler>();
}

bool BonusLevelWeapon::Shoot(float damagePoints) {
  CameraHandler* cameras = cameraHandler.get();
  // Not while a shell is being followed.
  if (!cameras || cameras->CurrentCameraType() != CameraType::FollowBonusLevel) return false;
  // Without a shoot point the shell leaves from the weapon's own transform.
  engine::Transform* muzzle = shootPoint ? shootPoint.get() : &transform();
  const ProjectileTarget* target = projectileTarget.get();
  // With no target point in the scene the goal is the muzzle itself.
  const engine::Vector3 goal = target ? target->transform().position() : muzzle->position();
  Projectile* shell = engine::ObjectPool::Take<Projectile>(projectilePool, muzzle->position(), muzzle->rotation());
  if (!shell) return false;
  // Damage is cut towards zero, so 12.9 becomes 12.
  shell->Init(goal, static_cast<int>(std::trunc(damagePoints)), FractionSide::Support, projectilePool);
  // Counted only once the pool has handed out a shell; refused shots leave the number alone.
  ++shellsFired;
  cameras->FollowShell(*shell);
  if (AudioManager* audio = audioManager.get(); audio && !shootSound.clip.empty()) audio->PlayEffect(shootSound);
  return true;
}

// --- the vehicle's place ---

void PlayerSpawnPoint::Start() {
  engine::Scene* scene = gameObject().scene();
  if (!scene || squadTemplate.empty()) return;
  spawned = scene->container().InstantiateTemplate(squadTemplate, &transform(), transform().position(), transform().rotation());
  if (engine::GameObject* squad = spawned.get()) vehicle = squad->GetComponentInChildren<PlayerController>(true);
}

// --- aiming ---

void WeaponLookAt::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  cameraTarget = c.Resolve<CameraTarget>();
  levelManager = c.Resolve<LevelManager>();
  projectileTarget = c.Resolve<ProjectileTarget>();
}

void WeaponLookAt::Start() {
  const LevelManager* levels = levelManager.get();
  if (!levels || !levels->IsBonusLevel()) return;
  if (GameStateManager* state = stateManager.get())
    state->AttackStarted.Subscribe(*this, [this] { RotateToLookPoint(); });
}

void WeaponLookAt::RotateToLookPoint() {
  // An earlier tier's body, switched off, keeps its subscription: it aims nothing.
  if (!isActiveAndEnabled()) return;
  for (auto& t : trash)
    if (engine::GameObject* g = t.get()) g->SetActive(false);
  StartRoutine(LookRoutine());
}

// Points above give a negative pitch and points below a positive one: d of (0, 10, 10) gives -45
// degrees, and (0, -10, 10) gives 45.
float WeaponLookAt::PitchFor(engine::Vector3 d) {
  return -engine::Atan2Deg(d.y, std::sqrt(d.x * d.x + d.z * d.z));
}

engine::Vector3 WeaponLookAt::AimPoint(engine::Vector3 from, engine::Vector3 aim) const {
  const engine::Vector3 d = aim - from;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // An aim straight up or down has no horizontal direction, and dividing by flat below would fail,
  // so the point lands directly beneath the gun.
  if (flat < 1e-4f) return {from.x, 0, from.z};
  // A shell's reach grows with the elevation up to 45 degrees.
  const float elevation = std::clamp(-PitchFor(d), 0.0f, 45.0f);
  // The range rule for flat ground: with maxRange 150, 45 degrees gives sin 90 and 150, and 15
  // degrees gives sin 30 and 75.
  const float reach = maxRange * std::sin(2 * elevation * 3.14159265f / 180);
  // Dividing by flat leaves a horizontal direction of length 1, which reach then scales; the
  // height is fixed at 0.
  return {from.x + d.x / flat * reach, 0, from.z + d.z / flat * reach};
}

engine::Routine WeaponLookAt::LookRoutine() {
  for (;;) {
    if (CameraTarget* aim = cameraTarget.get()) {
      const engine::Vector3 from = transform().position();
      const engine::Vector3 to = aim->transform().position();
      const engine::Vector3 d = to - from;
      // The turret takes only the heading and the barrel only the pitch, as a local rotation, so
      // neither overrides the other.
      transform().SetRotation(engine::Euler(0, engine::Atan2Deg(d.x, d.z), 0));
      if (engine::Transform* barrel = weaponTransform.get()) barrel->SetLocalRotation(engine::Euler(PitchFor(d), 0, 0));
      if (ProjectileTarget* target = projectileTarget.get()) target->transform().SetPosition(AimPoint(from, to));
    }
    // The loop has no exit of its own, so it must give up control here each frame or the game
    // would hang.
    co_await engine::NextFrame{};
  }
}

}  // namespace game
