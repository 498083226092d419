#pragma once
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/time/Routine.h"
#include "game/data/SoundSO.h"
#include "game/vehicle/IBonusWeapon.h"

namespace game {

class AudioManager;
class CameraHandler;
class GameStateManager;
class InputHandler;
class LevelManager;
class PlayerModel;
class TargetHolder;

/// One turret gun of a vehicle body: a volley of shells at the nearest target.
class PlayerWeapon : public engine::Component {
 public:
  // Editor values.
  std::string projectilePool;
  engine::Ref<engine::Transform> shootPoint;
  SoundSO shootSound;
  int shootCount = 1;
  /// The renderer whose state makes the weapon active (its own by default).
  engine::Ref<engine::Renderer> meshRenderer;

  static constexpr double SHOT_GAP_MS = 100;

  /// Starts a volley and returns at once.
  void Shoot(float damagePoints);
  bool IsActive() const;
  bool IsShooted() const { return isShooted; }
  int ShellsFired() const { return shellsFired; }
  TargetHolder* GetTargetHolder() const { return targetHolder.get(); }
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  virtual engine::Routine ShootRoutine(float damagePoints);
  /// One shell from `muzzle`; nothing without a muzzle or a living target.
  void CreateProjectile(float damagePoints, engine::Transform* muzzle);
  void PlaySound();

  engine::Ref<TargetHolder> targetHolder;
  engine::Ref<AudioManager> audioManager;
  bool isShooted = true;
  int shellsFired = 0;
};

/// A gun with two muzzles that fire together.
class DoubleWeapon : public PlayerWeapon {
 public:
  engine::Ref<engine::Transform> secondShootPoint;

 protected:
  engine::Routine ShootRoutine(float damagePoints) override;
};

/// A body's firing cycle: the active weapons fire one after another while an
/// enemy is in range and the vehicle lives; on the bonus level the hand-fired
/// gun instead.
class WeaponManager : public engine::Component {
 public:
  // Editor values.
  std::vector<engine::Ref<PlayerWeapon>> weapons;
  /// Share of the vehicle's damage per shot, by weapon index (0..1).
  std::vector<float> damageModifier;
  engine::Ref<IBonusWeapon> bonusWeapon;

  static constexpr double START_WAIT = 0.25;
  static constexpr double AFTER_VOLLEY = 0.8;
  static constexpr double REARM_MS = 500;

  bool IsCanShoot() const { return isCanShoot; }
  /// The modifier of weapon i; 0 (logged once) outside the list.
  float Modifier(std::size_t i) const;
  /// The touch press on the bonus level: only a press made in battle may fire
  /// at its release (the attack button's tap starts the battle and is its own).
  void OnTouchStarted();
  /// The touch release on the bonus level.
  void OnTouchReleased();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine FiringCycle();
  bool CanFire();
  int DamagePoints() const;

  engine::Ref<TargetHolder> targetHolder;
  engine::Ref<PlayerModel> playerModel;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<GameStateManager> stateManager;
  engine::Ref<InputHandler> inputHandler;
  engine::Ref<CameraHandler> cameraHandler;
  engine::RoutineHandle cycle;
  bool isCanShoot = true;
  bool pressInBattle = false;
};

/// Turns a turret towards the nearest target after the attack starts.
class TowerRotater : public engine::Component {
 public:
  static constexpr float TURN_RATE = 15;
  TargetHolder* GetTargetHolder() const { return targetHolder.get(); }
  bool GameStarted() const { return gameStarted; }
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  virtual void RotateToTarget();
  void TurnTowardsNearest();

  engine::Ref<TargetHolder> targetHolder;
  engine::Ref<GameStateManager> stateManager;
  bool gameStarted = false;
  engine::Quaternion targetRotation = engine::QuaternionIdentity();
  engine::Vector3 direction{0, 0, 0};
};

/// A gold body's turret: turns from its creation on.
class GoldTowerRotater : public TowerRotater {
 protected:
  void RotateToTarget() override;
};

}  // namespace game
