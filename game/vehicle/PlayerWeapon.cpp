#include "game/vehicle/PlayerWeapon.h"

#include <algorithm>
#include <cmath>
#include <climits>

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/pool/ObjectPool.h"
#include "engine/time/Time.h"
#include "game/battle/weapons/Projectile.h"
#include "game/battle/targeting/TargetHolder.h"
#include "game/board/InputHandler.h"
#include "game/camera/CameraHandler.h"
#include "game/core/AudioManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/PlayerTierManager.h"

namespace game {

namespace {
TargetHolder* HolderAbove(const engine::Component& c) {
  auto* tiers = c.GetComponentInParent<PlayerTierManager>();
  return tiers ? tiers->GetTargetHolder() : nullptr;
}

bool HasLiveTarget(const TargetHolder& holder) {
  for (IAlive* a : holder.Targets())
    if (a && !a->IsDead()) return true;
  return false;
}

bool InBattle(const GameStateManager* state) {
  return state && state->CurrentState() == GameState::Battle;
}

/// Whole damage points: truncated toward zero, held inside int.
int Truncated(float damage) {
  // NaN is the one value unequal to itself, and converting it to int is undefined. The clamp below
  // works in double because float cannot hold INT_MAX exactly. 12.9 becomes 12 and -3.7 becomes
  // -3.
  if (!(damage == damage)) return 0;
  return static_cast<int>(std::clamp<double>(std::trunc(static_cast<double>(damage)), INT_MIN, INT_MAX));
}
}  // namespace

void PlayerWeapon::Inject(engine::Container& c) { audioManager = c.Resolve<AudioManager>(); }

void PlayerWeapon::Awake() {
  targetHolder = HolderAbove(*this);
  if (!meshRenderer) meshRenderer = GetComponent<engine::Renderer>();
}

// A gun counts as active only while its mesh is shown, so switching off the renderer or a parent
// object also takes it out of the firing cycle.
bool PlayerWeapon::IsActive() const {
  const engine::Renderer* r = meshRenderer.get();
  return r && r->enabled() && r->gameObject().activeInHierarchy();
}

void PlayerWeapon::Shoot(float damagePoints) {
  // Cleared before the routine starts: WeaponManager waits on this flag right after the call, and
  // a leftover true would end that wait at once.
  isShooted = false;
  StartTask(ShootRoutine(damagePoints));
}

void PlayerWeapon::PlaySound() {
  if (shootSound.clip.empty()) return;
  if (AudioManager* audio = audioManager.get()) audio->PlayEffect(shootSound);
}

void PlayerWeapon::CreateProjectile(float damagePoints, engine::Transform* muzzle) {
  TargetHolder* holder = targetHolder.get();
  if (!muzzle || !holder) return;
  // A target that died mid-volley leaves the nearest point at the world
  // origin, where a splash would land among the player's own squads.
  if (!HasLiveTarget(*holder)) return;
  Projectile* p = engine::ObjectPool::Take<Projectile>(projectilePool, muzzle->position(), muzzle->rotation());
  if (!p) return;
  // The shell gets the nearest enemy's position at launch, not the enemy itself. Damage loses its
  // fraction here: 37.5 arrives as 37.
  p->Init(holder->GetNearestEnemy(), Truncated(damagePoints), holder->CurrentFractionSide(), projectilePool);
  ++shellsFired;
}

engine::Routine PlayerWeapon::ShootRoutine(float damagePoints) {
  for (int i = 0; i < shootCount; ++i) {
    CreateProjectile(damagePoints, shootPoint.get());
    PlaySound();
    // The gap also follows the last shot: with three shots at 0, 1 and 2 gaps, the volley ends at
    // 3. The sound plays even when no shell could be launched.
    co_await engine::Delay{SHOT_GAP_MS};
  }
  isShooted = true;
}

engine::Routine DoubleWeapon::ShootRoutine(float damagePoints) {
  for (int i = 0; i < shootCount; ++i) {
    CreateProjectile(damagePoints, shootPoint.get());
    PlaySound();
    // Each barrel checks for a live target and takes a shell on its own, so a shootCount of 3
    // launches up to six shells.
    CreateProjectile(damagePoints, secondShootPoint.get());
    PlaySound();
    co_await engine::Delay{SHOT_GAP_MS};
  }
  isShooted = true;
}

void WeaponManager::Inject(engine::Container& c) {
  levelManager = c.Resolve<LevelManager>();
  stateManager = c.Resolve<GameStateManager>();
  inputHandler = c.Resolve<InputHandler>();
  cameraHandler = c.Resolve<CameraHandler>();
}

void WeaponManager::Awake() {
  targetHolder = HolderAbove(*this);
  playerModel = GetComponentInParent<PlayerModel>();
  if (damageModifier.size() < weapons.size())
    engine::Debug::LogError(engine::Format("WeaponManager on '{0}': {1} weapons but {2} damage modifiers; the rest fire 0",
                                           gameObject().name(), weapons.size(), damageModifier.size()));
}

void WeaponManager::OnEnable() {
  cycle = {};
  const LevelManager* levels = levelManager.get();
  // A missing level manager counts as a normal level, so injection must come before enabling for
  // the bonus level to be recognised.
  if (!(levels && levels->IsBonusLevel())) cycle = StartRoutine(FiringCycle());
}

void WeaponManager::OnDisable() { cycle.Stop(); }

void WeaponManager::Start() {
  const LevelManager* levels = levelManager.get();
  if (levels && levels->IsBonusLevel())
    if (InputHandler* input = inputHandler.get()) {
      input->OnTouchStarted.Subscribe(*this, [this] { OnTouchStarted(); });
      input->OnTouchReleased.Subscribe(*this, [this] { OnTouchReleased(); });
    }
  if (CameraHandler* cameras = cameraHandler.get())
    cameras->OnProjectileExplosed.Subscribe(*this, [this] {
      DelayCall(REARM_MS, [this] { isCanShoot = true; });
    });
}

float WeaponManager::Modifier(std::size_t i) const { return i < damageModifier.size() ? damageModifier[i] : 0.0f; }

int WeaponManager::DamagePoints() const {
  const PlayerModel* m = playerModel.get();
  return m ? m->DamagePoints() : 0;
}

bool WeaponManager::CanFire() {
  TargetHolder* holder = targetHolder.get();
  const PlayerModel* m = playerModel.get();
  return holder && m && holder->EnemyInRange() && m->HealthPoints() > 0;
}

engine::Routine WeaponManager::FiringCycle() {
  co_await engine::WaitForSeconds{START_WAIT};
  for (;;) {
    if (!CanFire()) {
      // This wait is needed: without a suspension here the endless loop would never give the frame
      // back.
      co_await engine::WaitForSeconds{START_WAIT};
      continue;
    }
    for (std::size_t i = 0; i < weapons.size(); ++i) {
      PlayerWeapon* w = weapons[i].get();
      // Checked again for each weapon because the volleys before it take time, and the last target
      // or the vehicle may have died meanwhile.
      if (!w || !w->IsActive() || !CanFire()) continue;
      // Damage is read for each volley, so an upgrade counts from the next one: a modifier of 0.5
      // on 80 points fires 40.
      w->Shoot(Modifier(i) * static_cast<float>(DamagePoints()));
      // A named wait: a temporary holding captures must not live across the suspension.
      engine::WaitUntil volleyEnded{[this, i] {
        // Looked up afresh at each test, so a weapon destroyed during its volley ends the wait
        // instead of blocking the cycle.
        const PlayerWeapon* weapon = weapons[i].get();
        return !weapon || weapon->IsShooted();
      }};
      co_await volleyEnded;
      co_await engine::WaitForSeconds{AFTER_VOLLEY};
    }
    // Also keeps the loop suspending when every weapon was skipped.
    co_await engine::WaitForSeconds{START_WAIT};
  }
}

// A switched-off body (an earlier tier) keeps its subscriptions but answers
// nothing: its presses never count.
void WeaponManager::OnTouchStarted() { pressInBattle = isActiveAndEnabled() && InBattle(stateManager.get()); }

void WeaponManager::OnTouchReleased() {
  const bool pressed = pressInBattle;
  pressInBattle = false;
  if (!pressed || !InBattle(stateManager.get()) || !isCanShoot) return;
  IBonusWeapon* gun = bonusWeapon.get();
  // Disarmed only when a shell left, or the gun could stay silent all level.
  if (gun && gun->Shoot(Modifier(0) * static_cast<float>(DamagePoints()))) isCanShoot = false;
}

void TowerRotater::Inject(engine::Container& c) { stateManager = c.Resolve<GameStateManager>(); }

void TowerRotater::Awake() { targetHolder = HolderAbove(*this); }

void TowerRotater::Start() {
  if (GameStateManager* state = stateManager.get()) {
    gameStarted = state->CurrentState() == GameState::Battle;
    state->AttackStarted.Subscribe(*this, [this] { gameStarted = true; });
    state->Fail.Subscribe(*this, [this] { gameStarted = false; });
  }
}

void TowerRotater::Update() { RotateToTarget(); }

void TowerRotater::RotateToTarget() {
  if (!gameStarted) return;
  TurnTowardsNearest();
}

void TowerRotater::TurnTowardsNearest() {
  TargetHolder* holder = targetHolder.get();
  if (!holder || holder->TargetsCount() == 0) return;
  direction = holder->GetNearestEnemy() - transform().position();
  // Height is ignored and only yaw is set: an enemy straight along +x gives 90 degrees, and the
  // turret stays level however high the target is.
  targetRotation = engine::Euler(0, engine::Atan2Deg(direction.x, direction.z), 0);
  float f = std::clamp(TURN_RATE * engine::Time::deltaTime(), 0.0f, 1.0f);
  transform().SetRotation(engine::Nlerp(transform().rotation(), targetRotation, f));
}

// Leaves out the gameStarted check, so this turret follows targets before the attack and after a
// failure too.
void GoldTowerRotater::RotateToTarget() { TurnTowardsNearest(); }

}  // namespace game
