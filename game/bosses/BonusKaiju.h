#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationEventTarget.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "engine/math/Math.h"
#include "game/data/GameEnums.h"
#include "game/data/SoundSO.h"
#include "game/vehicle/IBonusWeapon.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class AudioManager;
class CameraHandler;
class CameraTarget;
class GameStateManager;
class LevelManager;
class Live;
class PlayerController;
class PlayerSpawnPoint;
class ProjectileTarget;
class Tower;

/// The bonus monster's animation wrapper.
class BonusKaijuAnimator : public engine::Component {
 public:
  static inline const int IDLE_HASH = engine::Animator::StringToHash("Idle");
  static inline const int MOVE_HASH = engine::Animator::StringToHash("Move");
  static inline const int ATTACK_HASH = engine::Animator::StringToHash("Melee Attack");
  static inline const int DIE_HASH = engine::Animator::StringToHash("Death");
  static constexpr float TRANSITION = 0.15f;

  int CurrentHash() const { return currentHash; }
  /// Cross-fades once into each state asked for.
  void ChangeAnim(int animHash);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Animator> animator;
  int currentHash = 0;
};

/// One target of the bonus monster: a tower, or the player's vehicle.
class TowerPoint : public engine::Component {
 public:
  /// Editor value: the point stands for the player's vehicle.
  bool standsForPlayer = false;

  static constexpr int SMASH_DAMAGE = 10000;

  bool IsALive() const { return isAlive; }
  void SetIsALive(bool v) { isAlive = v; }
  bool IsPlayer() const { return isPlayer; }
  Tower* GetTower() const { return alive.get(); }
  /// Where the point stands; the vehicle's place for the vehicle's point.
  engine::Vector3 Position() const;
  /// Smashes the point: 10000 damage to its vehicle or tower.
  void Die();

 protected:
  void Awake() override;

 private:
  engine::Ref<Tower> alive;
  /// The vehicle's point stands on the spawn point that brings the vehicle.
  engine::Ref<PlayerSpawnPoint> vehicleSpawn;
  bool isAlive = true;
  bool isPlayer = false;
};

/// The bonus level's monster: walks to the nearest live target point and
/// smashes it; its fall is the victory.
class BonusLevelKaiju : public engine::Component, public engine::AnimationEventTarget {
 public:
  // Editor values.
  std::vector<engine::Ref<TowerPoint>> towersPoints;
  float attackDistance = 10;

  TowerPoint* CurrentTarget() const { return currentTarget.get(); }
  Live* GetLive() const { return live.get(); }

  void HitTower();
  void OnFall();
  /// The nearest live point's position (zero with none).
  engine::Vector3 GetNearestTower();
  bool OnAnimationEvent(std::string_view function, const engine::AnimationEvent& event) override;

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Stop();
  void SetState(UnitState s);
  void Dead();
  bool AnyAlive() const;

  engine::Ref<TowerPoint> currentTarget;
  engine::Ref<GameStateManager> stateManager;
  engine::Ref<CameraHandler> cameraHandler;
  engine::Ref<BonusKaijuAnimator> animator;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<Live> live;
};

/// The vehicle's hand-fired gun on the bonus level: one shell per release,
/// followed by the camera.
class BonusLevelWeapon : public engine::Component, public IBonusWeapon {
 public:
  // Editor values.
  SoundSO shootSound;
  std::string projectilePool;
  engine::Ref<engine::Transform> shootPoint;

  int ShellsFired() const { return shellsFired; }
  bool Shoot(float damagePoints) override;
  void Inject(engine::Container& c) override;

 private:
  engine::Ref<AudioManager> audioManager;
  engine::Ref<ProjectileTarget> projectileTarget;
  engine::Ref<CameraHandler> cameraHandler;
  int shellsFired = 0;
};

/// Brings the player's vehicle squad onto the bonus level, where no board
/// holds it; the squad registers its vehicle as on the board.
class PlayerSpawnPoint : public engine::Component {
 public:
  std::string squadTemplate;
  engine::GameObject* Spawned() const { return spawned.get(); }
  /// The vehicle of the squad it brought; null before the spawn.
  PlayerController* Vehicle() const { return vehicle.get(); }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::GameObject> spawned;
  engine::Ref<PlayerController> vehicle;
};

/// Turns the turret and the barrel towards the camera target on the bonus
/// level, and puts the shells' target point where that aim lands.
class WeaponLookAt : public engine::Component {
 public:
  // Editor values.
  engine::Ref<engine::Transform> weaponTransform;
  std::vector<engine::Ref<engine::GameObject>> trash;
  /// The reach of a shell fired at 45 degrees.
  float maxRange = 150;

  /// The barrel's pitch towards a point `d` away: -atan2(dy, horizontal distance).
  static float PitchFor(engine::Vector3 d);
  /// Where a shell fired from `from` towards `aim` lands.
  engine::Vector3 AimPoint(engine::Vector3 from, engine::Vector3 aim) const;

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  void RotateToLookPoint();
  engine::Routine LookRoutine();

  engine::Ref<GameStateManager> stateManager;
  engine::Ref<CameraTarget> cameraTarget;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<ProjectileTarget> projectileTarget;
};

}  // namespace game
