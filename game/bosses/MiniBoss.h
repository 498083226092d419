#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/battle/level/IEnemyGroup.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class GameStateManager;
class Live;
class TargetHolder;
class UnitManager;
class UnitWeapon;
class VehicleMaterialSwapper;
class VehiclePartManager;

/// A patrol point: its world position is where the tank drives.
class PatrolPosition : public engine::Component {};

/// One patrol zone: its points in hierarchy order, and the one being headed for.
class PatrolPositionManager : public engine::Component {
 public:
  /// The world position of the current point; the zone's own when it has none.
  engine::Vector3 PatrolPosition() const;
  /// The next point, after the last the first.
  void ChangePatrolPosition();
  int PositionIndex() const { return positionIndex; }
  int Count() const { return static_cast<int>(patrolPositions.size()); }

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<game::PatrolPosition>> patrolPositions;
  int positionIndex = 0;
};

/// Drives the tank from point to point of its zone, with a random pause at each.
class MinibossMovement : public engine::Component {
 public:
  // Editor values (seconds).
  float minCooldown = 1, maxCooldown = 3;

  static constexpr float ARRIVED = 2.5f;

  bool IsCanMove() const { return isCanMove; }
  void SetCanMove(bool v) { isCanMove = v; }
  bool IsWaiting() const { return isWaiting; }
  void ChangePosManager(PatrolPositionManager& manager) { positionManager = &manager; }
  PatrolPositionManager* PositionManager() const { return positionManager.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void WaitToMove();

  engine::Ref<PatrolPositionManager> positionManager;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<Live> live;
  bool isCanMove = false;
  bool isWaiting = false;
};

/// The mini-boss tank: patrols zone after zone, moving on each time the
/// enemy group it watches falls; takes the vehicle's health; a wreck at death.
class TankMiniBoss : public engine::Component {
 public:
  // Editor value: the zones in order of use.
  std::vector<engine::Ref<PatrolPositionManager>> positionManagers;

  int PosManagerIndex() const { return posManagerIndex; }
  IEnemyGroup* WatchedGroup() const { return watched.get(); }

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void StartMove();
  void ChangeGroup(IEnemyGroup& group);
  void Watch(IEnemyGroup& group);
  void OnDeath();

  engine::Ref<GameStateManager> gameStateManager;
  engine::Ref<UnitManager> unitManager;
  engine::Ref<VehicleMaterialSwapper> materialSwapper;
  engine::Ref<VehiclePartManager> partManager;
  engine::Ref<MinibossMovement> movement;
  engine::Ref<Live> live;
  engine::Ref<IEnemyGroup> watched;
  engine::Connection watchConnection;
  engine::Connection loadingConnection;
  int posManagerIndex = 0;
};

/// The tank's turret: turns to the nearest enemy and fires the boss gun
/// every `cooldown` seconds of game time once the battle has started.
class MiniBossTankTower : public engine::Component {
 public:
  // Editor values.
  engine::Ref<TargetHolder> targetHolder;
  engine::Ref<Live> live;
  float cooldown = 5;

  static constexpr float TURN_RATE = 15;

  bool IsCanShoot() const { return isCanShoot; }
  virtual void RotateToTarget();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShootRoutine();

  engine::Ref<GameStateManager> gameStateManager;
  engine::Ref<UnitWeapon> weapon;
  engine::Quaternion targetRotation = engine::QuaternionIdentity();
  engine::Vector3 direction{0, 0, 0};
  float lastShotTime = 0;
  bool isCanShoot = false;
};

/// Two components of the mini-boss's area that do nothing.
class BossTierManager : public engine::Component {};
class NewBehaviourScript : public engine::Component {};

}  // namespace game
