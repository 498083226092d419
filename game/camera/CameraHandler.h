#pragma once
#include <vector>

#include "engine/event/Event.h"
#include "engine/time/Routine.h"
#include "game/core/Singleton.h"
#include "game/data/GameEnums.h"

namespace game {

class CameraTarget;
class GameStateManager;
class InputHandler;
class LevelManager;
class Projectile;
class VirtualCamera;
class WindowsManager;

/// Makes one virtual camera live at a time (priority 100, the rest 0) and
/// shakes the live one.
class CameraHandler : public Singleton<CameraHandler> {
 public:
  // Set by the scene builder.
  /// By CameraType value; ten of them.
  std::vector<engine::Ref<VirtualCamera>> cameras;
  engine::Ref<CameraTarget> cameraTarget;
  float gain = 1;

  static constexpr int LIVE_PRIORITY = 100;
  static constexpr double SHAKE_MS = 1000;
  static constexpr double FORCE_SHAKE_MS = 100;

  /// Raised once the view is back from a bonus-level shell.
  engine::Event<> OnProjectileExplosed;

  CameraType CurrentCameraType() const { return currentCameraType; }
  VirtualCamera* CurrentCamera() const { return currentCamera.get(); }
  VirtualCamera* Camera(CameraType type) const;

  void ChangeToMenuCamera();
  void ChangeToUpgradeCamera();
  void ChangeToFollowCamera();
  /// Back from a shell's flight; then OnProjectileExplosed.
  void ChangeToFollowCamera(Projectile& bullet);
  /// Follows the shell now and comes back when it ends (once).
  void FollowShell(Projectile& bullet);
  void ChangeToFollowProjectileCamera(engine::Transform& shell);
  void ChangeToFollowGoldTankCamera(CameraType cameraType);
  void ChangeToBossLookCamera(CameraType cameraType);
  void ShakeCamera();
  void ShakeCameraForce(float forceGain);
  /// The player's vehicle, told by the vehicle as it wakes: the upgrade
  /// camera follows it from the late subscription on.
  void SetVehicle(engine::Transform& vehicle);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Switch(CameraType type);
  void Shake(float g, double ms);
  bool BonusLevel() const;
  engine::Routine LateSubscribe();

  engine::Ref<GameStateManager> stateManager;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<WindowsManager> windowsManager;
  CameraType currentCameraType = CameraType::MenuDefaultCamera;
  engine::Ref<VirtualCamera> currentCamera;
  engine::Ref<VirtualCamera> noise;
  engine::Ref<engine::Transform> vehicle;
};

/// What the battle cameras track: it eases after the vehicle in battle and
/// is dragged to aim on the bonus level.
class CameraTarget : public Singleton<CameraTarget> {
 public:
  // Set by the scene builder.
  engine::Vector3 bonusLevelPos{0, 6, 20};
  /// What it eases after every physics step; none from the bonus level's
  /// battle start on, where it stands still between drags.
  engine::Ref<engine::Transform> target;
  float clampXMin = -15, clampXMax = 15, clampYMin = 2, clampYMax = 20;

  static constexpr float FOLLOW_RATE = 5;
  static constexpr float ARRIVED = 1.5f;

  engine::Event<bool> OnEnabledInput;

  void ChangeTargetToPlayer();
  /// The player's vehicle, told by the vehicle as it wakes: followed from
  /// the late subscription on.
  void SetVehicle(engine::Transform& vehicle);
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Routine LateSubscribe();
  engine::Routine MoveToPlayer();
  engine::Routine DragLook();
  bool BonusLevel() const;

  engine::Ref<GameStateManager> stateManager;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<InputHandler> inputHandler;
  engine::Ref<engine::Transform> vehicle;
  engine::Ref<engine::Transform> player;
  engine::RoutineHandle dragRoutine;
};

/// The battle camera's rig: eases the body offset down at battle start and
/// can turn the aim towards a boss.
class CameraManager : public Singleton<CameraManager> {
 public:
  engine::Vector3 bodyFromPos{0, 30, -30};
  engine::Vector3 bodyToPos{0, 14, -16};

  void MoveToUp(engine::Transform& bossTransform);
  void MoveToPlayer();
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine LateSetUp();
  engine::Routine Ease(engine::Vector3 p);
  engine::Routine BossLook(engine::Ref<engine::Transform> boss);

  engine::Ref<VirtualCamera> vcam;
  engine::Ref<GameStateManager> stateManager;
  engine::Ref<CameraTarget> cameraTarget;
  engine::Connection attackConnection;
};

/// Switches to a boss-look camera when a boss is revealed.
class UpCameraArea : public engine::Component {
 public:
  bool isCamp = false;
  void OnMoveCameraUp();
  void Inject(engine::Container& c) override;

 private:
  engine::Ref<CameraHandler> cameraHandler;
};

/// Where the bonus level's gun aims; nothing moves it.
class ProjectileTarget : public engine::Component {};

}  // namespace game
