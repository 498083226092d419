#include "game/bosses/MiniBoss.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/time/Time.h"
#include "game/battle/targeting/TargetHolder.h"
#include "game/battle/weapons/UnitWeapon.h"
#include "game/battle/death/VehicleMaterialSwapper.h"
#include "game/battle/death/VehiclePartManager.h"
#include "game/bosses/Live.h"
#include "game/core/GameStateManager.h"
#include "game/battle/fighters/UnitManager.h"

namespace game {

// --- patrol zones ---

void PatrolPositionManager::Awake() {
  patrolPositions.clear();
  for (game::PatrolPosition* p : GetComponentsInChildren<game::PatrolPosition>(true)) patrolPositions.emplace_back(p);
}

engine::Vector3 PatrolPositionManager::PatrolPosition() const {
  // An empty zone fails this test, and a destroyed point the next; both fall back to the zone's
  // own position.
  if (positionIndex < Count())
    if (const game::PatrolPosition* p = patrolPositions[static_cast<std::size_t>(positionIndex)].get())
      return p->transform().position();
  return transform().position();
}

void PatrolPositionManager::ChangePatrolPosition() {
  // Three points go 0, 1, 2, 0. With none, 0 < -1 is false and the index stays 0.
  positionIndex = positionIndex < Count() - 1 ? positionIndex + 1 : 0;
}

// --- movement ---

void MinibossMovement::Awake() {
  agent = GetComponent<engine::NavMeshAgent>();
  live = GetComponent<Live>();
}

void MinibossMovement::Update() {
  engine::NavMeshAgent* a = agent.get();
  const Live* l = live.get();
  PatrolPositionManager* zone = positionManager.get();
  const engine::Vector3 here = transform().position();
  if (!isCanMove || (l && l->IsDead()) || isWaiting || !zone) {
    // Its own position as destination holds the tank still; skipping the call would let it drive
    // on to the last point.
    if (a && a->isActiveAndEnabled()) a->SetDestination(here);
    return;
  }
  const engine::Vector3 point = zone->PatrolPosition();
  if (a && a->isActiveAndEnabled()) a->SetDestination(point);
  if (engine::Distance(here, point) <= ARRIVED) WaitToMove();
}

void MinibossMovement::WaitToMove() {
  // Set before the delay starts: Update runs on while the tank stands at the point and would
  // otherwise schedule a new pause each frame.
  isWaiting = true;
  const double ms = static_cast<double>(static_cast<long long>(engine::Random::Range(minCooldown * 1000, maxCooldown * 1000)));
  // Owner-bound: a reloaded scene takes the pause with it.
  DelayCall(ms, [this] {
    isWaiting = false;
    // The zone in use now, which may have changed during the pause.
    if (PatrolPositionManager* zone = positionManager.get()) zone->ChangePatrolPosition();
  });
}

// --- the tank ---

void TankMiniBoss::Inject(engine::Container& c) {
  gameStateManager = c.Resolve<GameStateManager>();
  unitManager = c.Resolve<UnitManager>();
}

void TankMiniBoss::Awake() {
  materialSwapper = GetComponentInChildren<VehicleMaterialSwapper>(true);
  partManager = GetComponentInChildren<VehiclePartManager>(true);
  movement = GetComponent<MinibossMovement>();
  live = GetComponent<Live>();
}

void TankMiniBoss::Start() {
  GameStateManager* state = gameStateManager.get();
  UnitManager* registry = unitManager.get();
  // Watching needs a second group that is not the last one standing.
  if (registry && registry->EnemyGroups().size() >= 2) {
    if (IEnemyGroup* group = registry->LastGroup()) Watch(*group);
  } else {
    engine::Debug::LogWarning(engine::Format("Mini-boss '{0}': fewer than two enemy groups, so it keeps zone 0",
                                             gameObject().name()));
  }
  if (state) {
    state->AttackStarted.Subscribe(*this, [this] { StartMove(); });
    loadingConnection = state->e_onAllUnitsLoading.Subscribe(*this, [this] {
      loadingConnection.Disconnect();
      if (Live* l = live.get()) l->SetHealthToMiniBoss();
    });
  }
  if (Live* l = live.get()) l->DeadEvent().Subscribe(*this, [this](IAlive&) { OnDeath(); });
  if (positionManagers.empty())
    engine::Debug::LogError(engine::Format("Mini-boss '{0}': no patrol zones, so it stands", gameObject().name()));
}

void TankMiniBoss::Watch(IEnemyGroup& group) {
  watched = &group;
  watchConnection = group.GroupDefeated().Subscribe(*this, [this](IEnemyGroup& g) { ChangeGroup(g); });
}

void TankMiniBoss::StartMove() {
  MinibossMovement* m = movement.get();
  if (!m) return;
  m->SetCanMove(true);
  if (!positionManagers.empty())
    if (PatrolPositionManager* zone = positionManagers.front().get()) m->ChangePosManager(*zone);
}

void TankMiniBoss::ChangeGroup(IEnemyGroup&) {
  watchConnection.Disconnect();
  watched = nullptr;
  // The registry heard the defeat first, so the fallen group is off its list.
  UnitManager* registry = unitManager.get();
  if (!registry || registry->EnemyGroups().size() < 2) return;
  if (IEnemyGroup* next = registry->LastGroup()) Watch(*next);
  ++posManagerIndex;
  if (posManagerIndex < static_cast<int>(positionManagers.size()))
    if (PatrolPositionManager* zone = positionManagers[static_cast<std::size_t>(posManagerIndex)].get())
      if (MinibossMovement* m = movement.get()) m->ChangePosManager(*zone);
}

void TankMiniBoss::OnDeath() {
  if (VehicleMaterialSwapper* s = materialSwapper.get()) s->SetDeadMaterial();
  if (VehiclePartManager* p = partManager.get()) p->ExplodeParts();
}

// --- the turret ---

void MiniBossTankTower::Inject(engine::Container& c) { gameStateManager = c.Resolve<GameStateManager>(); }

void MiniBossTankTower::Awake() {
  weapon = GetComponentInChildren<UnitWeapon>(true);
  if (!live) live = GetComponentInParent<Live>();
}

void MiniBossTankTower::Start() {
  GameStateManager* state = gameStateManager.get();
  if (state) state->AttackStarted.Subscribe(*this, [this] { isCanShoot = true; });
}

void MiniBossTankTower::Update() {
  // Turning first lets a shot of this frame use the fresh aim.
  RotateToTarget();
  ShootRoutine();
}

void MiniBossTankTower::RotateToTarget() {
  TargetHolder* holder = targetHolder.get();
  if (!holder || holder->TargetsCount() == 0) return;
  direction = holder->GetNearestEnemy() - transform().position();
  // Only the heading counts, height is ignored: an enemy straight along +z gives 0 degrees, along
  // +x 90.
  targetRotation = engine::Euler(0, engine::Atan2Deg(direction.x, direction.z), 0);
  // At 60 frames a second this is 15/60 = 0.25, a quarter of the remaining turn; frames longer
  // than 1/15 s are capped at 1, so it cannot overshoot.
  const float f = std::clamp(engine::Time::deltaTime() * TURN_RATE, 0.0f, 1.0f);
  transform().SetRotation(engine::Nlerp(transform().rotation(), targetRotation, f));
}

void MiniBossTankTower::ShootRoutine() {
  const Live* l = live.get();
  TargetHolder* holder = targetHolder.get();
  if ((l && l->IsDead()) || !holder || holder->TargetsCount() == 0) return;
  const float now = engine::Time::time();
  // With a cooldown of 5, a shot at 12.0 allows the next at 17.0. lastShotTime starts at 0, so the
  // first also waits until game time 5.
  if (now >= lastShotTime + cooldown && isCanShoot) {
    if (UnitWeapon* w = weapon.get()) w->Shoot();
    lastShotTime = now;
  }
}

}  // namespace game
