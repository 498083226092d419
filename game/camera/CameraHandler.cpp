#include "game/camera/CameraHandler.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "game/battle/weapons/Projectile.h"
#include "game/board/InputHandler.h"
#include "game/camera/VirtualCamera.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/WindowsManager.h"

namespace game {

namespace {
constexpr double LATE_START = 0.5;

// A missing manager or level counts as an ordinary level.
bool IsBonus(const LevelManager* levels) {
  const Level* level = levels ? levels->CurrentLevel() : nullptr;
  return level && level->levelType == LevelType::BONUS_KAIJU;
}
}  // namespace

// --- CameraHandler ---

void CameraHandler::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  levelManager = c.Resolve<LevelManager>();
  windowsManager = c.Resolve<WindowsManager>();
}

void CameraHandler::Awake() {
  Singleton<CameraHandler>::Awake();
  ChangeToMenuCamera();
  if (WindowsManager* windows = windowsManager.get()) {
    windows->UpgradeMenuOpened.Subscribe(*this, &CameraHandler::ChangeToUpgradeCamera);
    windows->UpgradeMenuClosed.Subscribe(*this, &CameraHandler::ChangeToMenuCamera);
  }
}

void CameraHandler::Start() { StartRoutine(LateSubscribe()); }

engine::Routine CameraHandler::LateSubscribe() {
  co_await engine::WaitForSeconds{LATE_START};
  if (VirtualCamera* upgrade = Camera(CameraType::Upgrade))
    if (engine::Transform* player = vehicle.get()) {
      upgrade->follow = player;
      upgrade->lookAt = player;
    }
  if (GameStateManager* state = stateManager.get())
    state->AttackStarted.Subscribe(*this, [this] { ChangeToFollowCamera(); });
}

void CameraHandler::SetVehicle(engine::Transform& car) { vehicle = &car; }

bool CameraHandler::BonusLevel() const { return IsBonus(levelManager.get()); }

// The type's number is the index, so the camera list has to be in the order of CameraType. A short
// list gives null.
VirtualCamera* CameraHandler::Camera(CameraType type) const {
  auto i = static_cast<std::size_t>(type);
  return i < cameras.size() ? cameras[i].get() : nullptr;
}

void CameraHandler::Switch(CameraType type) {
  currentCameraType = type;
  // Dropping all to 0 first leaves a single raised camera. If the type has none, all stay at 0 and
  // currentCamera and noise keep the earlier one.
  for (auto& c : cameras)
    if (c) c->priority = 0;
  VirtualCamera* live = Camera(type);
  if (!live) {
    engine::Debug::LogError(engine::Format("CameraHandler: no camera for {0}", type));
    return;
  }
  live->priority = LIVE_PRIORITY;
  currentCamera = live;
  noise = live;
  // The delayed reset in Shake reaches the camera live at that time, so one switched away in
  // mid-shake keeps its gains. Clearing them here makes it still when it is chosen again.
  live->amplitudeGain = 0;
  live->frequencyGain = 0;
}

void CameraHandler::ChangeToMenuCamera() {
  Switch(BonusLevel() ? CameraType::MenuBonusLevelCamera : CameraType::MenuDefaultCamera);
}

void CameraHandler::ChangeToUpgradeCamera() { Switch(CameraType::Upgrade); }

void CameraHandler::ChangeToFollowCamera() {
  if (CameraTarget* target = cameraTarget.get()) target->ChangeTargetToPlayer();
  Switch(BonusLevel() ? CameraType::FollowBonusLevel : CameraType::FollowDefault);
}

void CameraHandler::ChangeToFollowCamera(Projectile&) {
  // Back to the player first, so listeners of the event find the camera already switched.
  ChangeToFollowCamera();
  OnProjectileExplosed();
}

void CameraHandler::FollowShell(Projectile& bullet) {
  ChangeToFollowProjectileCamera(bullet.transform());
  // The handler needs its own connection, which exists only after Subscribe returns. Shared
  // ownership lets the captured copy see it, and disconnecting in the handler makes it serve one
  // explosion.
  auto connection = std::make_shared<engine::Connection>();
  *connection = bullet.OnProjectileExplosed.Subscribe(*this, [this, connection](Projectile& shell) {
    connection->Disconnect();
    ChangeToFollowCamera(shell);
  });
}

void CameraHandler::ChangeToFollowProjectileCamera(engine::Transform& shell) {
  if (VirtualCamera* c = Camera(CameraType::FollowProjectileCamera)) c->follow = &shell;
  Switch(CameraType::FollowProjectileCamera);
}

void CameraHandler::ChangeToFollowGoldTankCamera(CameraType cameraType) { Switch(cameraType); }

void CameraHandler::ChangeToBossLookCamera(CameraType cameraType) { Switch(cameraType); }

void CameraHandler::Shake(float g, double ms) {
  if (VirtualCamera* n = noise.get()) {
    n->amplitudeGain = g;
    n->frequencyGain = g;
  }
  // Owner-bound: a scene reload drops the wait with the handler.
  DelayCall(ms, [this] {
    if (VirtualCamera* n = noise.get()) {
      n->amplitudeGain = 0;
      n->frequencyGain = 0;
    }
  });
}

void CameraHandler::ShakeCamera() { Shake(gain, SHAKE_MS); }

void CameraHandler::ShakeCameraForce(float forceGain) { Shake(forceGain, FORCE_SHAKE_MS); }

// --- CameraTarget ---

void CameraTarget::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  levelManager = c.Resolve<LevelManager>();
  inputHandler = c.Resolve<InputHandler>();
}

void CameraTarget::Awake() {
  Singleton<CameraTarget>::Awake();
  // Detached, so that no parent's movement adds to its own following.
  transform().SetParent(nullptr);
}

void CameraTarget::SetVehicle(engine::Transform& car) { vehicle = &car; }

bool CameraTarget::BonusLevel() const { return IsBonus(levelManager.get()); }

void CameraTarget::Start() { StartRoutine(LateSubscribe()); }

engine::Routine CameraTarget::LateSubscribe() {
  co_await engine::WaitForSeconds{LATE_START};
  player = vehicle;
  if (GameStateManager* state = stateManager.get())
    state->AttackStarted.Subscribe(*this, [this] {
      if (!BonusLevel()) return;
      // From here only a drag moves the aim: a follow would pull it off its
      // depth and below its lower limit.
      target = nullptr;
      transform().SetPosition(bonusLevelPos);
    });
}

void CameraTarget::FixedUpdate() {
  const engine::Transform* t = target.get();
  if (!t) return;
  // A share of the gap per physics step: at a share of 0.1, a gap of 10 becomes 9, then 8.1. The
  // cap at 1 prevents overshoot on long steps.
  float f = std::clamp(FOLLOW_RATE * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
  engine::Vector3 p = transform().position();
  transform().SetPosition(p + (t->position() - p) * f);
}

void CameraTarget::ChangeTargetToPlayer() {
  if (BonusLevel()) {
    // Stops the earlier loop, as two would each apply the same drag in a frame.
    dragRoutine.Stop();
    dragRoutine = StartRoutine(DragLook());
    return;
  }
  if (!player) return;
  engine::Debug::Log("Start Show Player");
  OnEnabledInput(false);
  target = player;
  StartRoutine(MoveToPlayer());
}

engine::Routine CameraTarget::MoveToPlayer() {
  while (target && engine::Magnitude(transform().position() - target->position()) >= ARRIVED)
    co_await engine::NextFrame{};
}

engine::Routine CameraTarget::DragLook() {
  engine::Ref<InputHandler> input = inputHandler;
  for (;;) {
    GameStateManager* state = stateManager.get();
    if (state && (state->CurrentState() == GameState::Victory || state->CurrentState() == GameState::Fail)) co_return;
    if (InputHandler* in = input.get(); in && in->TouchDrag()) {
      engine::Vector3 p = transform().position();
      engine::Vector3 d = in->UpdateDragDelta;
      engine::Vector3 goal{std::clamp(p.x + d.x, clampXMin, clampXMax), std::clamp(p.y + d.y, clampYMin, clampYMax),
                           bonusLevelPos.z};
      // Direction and length interpolated apart.
      float len = engine::Lerp(engine::Magnitude(p), engine::Magnitude(goal), 0.2f);
      engine::Vector3 dir = engine::Slerp(engine::Quaternion(engine::QuaternionIdentity()), engine::FromToRotation(p, goal), 0.2f) * engine::Normalized(p);
      engine::Vector3 next = engine::SqrMagnitude(p) > 1e-8f ? dir * len : engine::Lerp(p, goal, 0.2f);
      transform().SetPosition(next);
      if (player) {
        engine::Vector3 v = player->position();
        transform().SetRotation(engine::Euler(0, engine::Atan2Deg(v.x - next.x, v.z - next.z), 0));
      }
    }
    co_await engine::NextFrame{};
  }
}

// --- CameraManager ---

void CameraManager::Awake() {
  Singleton<CameraManager>::Awake();
  vcam = GetComponent<VirtualCamera>();
  if (vcam) vcam->followOffset = bodyFromPos;
}

void CameraManager::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  cameraTarget = c.Resolve<CameraTarget>();
}

void CameraManager::Start() { StartRoutine(LateSetUp()); }

engine::Routine CameraManager::LateSetUp() {
  co_await engine::WaitForSeconds{LATE_START};
  if (GameStateManager* state = stateManager.get())
    attackConnection = state->AttackStarted.Subscribe(*this, [this] { MoveToPlayer(); });
  if (VirtualCamera* c = vcam.get()) {
    if (cameraTarget) {
      c->lookAt = &cameraTarget->transform();
      c->follow = &cameraTarget->transform();
    }
    c->followOffset = bodyFromPos;
    c->trackedObjectOffset = {0, 0, 0};
  }
}

void CameraManager::MoveToPlayer() {
  // Only the first attack eases the camera.
  attackConnection.Disconnect();
  StartRoutine(Ease(bodyToPos));
}

engine::Routine CameraManager::Ease(engine::Vector3 p) {
  // The goal lies 1 below the end height, since a proportional step only creeps toward its goal.
  // From y 20 to 10 with f at 0.1, the gap to 9 falls from 11 to under 1 in 23 frames, which ends
  // the loop.
  const engine::Vector3 goal{p.x, p.y - 1, p.z};
  if (CameraTarget* t = cameraTarget.get()) {
    t->ChangeTargetToPlayer();
    if (VirtualCamera* c = vcam.get()) {
      c->lookAt = &t->transform();
      c->follow = &t->transform();
    }
  }
  while (VirtualCamera* c = vcam.get()) {
    if (!(c->followOffset.y > p.y)) {
      c->followOffset.x = 0;
      co_return;
    }
    float f = std::clamp(2 * engine::Time::deltaTime(), 0.0f, 1.0f);
    c->followOffset = c->followOffset + (goal - c->followOffset) * f;
    co_await engine::NextFrame{};
  }
}

void CameraManager::MoveToUp(engine::Transform& bossTransform) { StartRoutine(BossLook(&bossTransform)); }

engine::Routine CameraManager::BossLook(engine::Ref<engine::Transform> boss) {
  // Has no end of its own: it follows the boss until that transform is gone.
  while (boss) {
    if (VirtualCamera* c = vcam.get()) {
      engine::Vector3 b = boss->position();
      engine::Vector3 aim{b.x, b.y - 25, b.z};
      float f = std::clamp(2 * engine::Time::deltaTime(), 0.0f, 1.0f);
      c->trackedObjectOffset = c->trackedObjectOffset + (aim - c->trackedObjectOffset) * f;
    }
    co_await engine::NextFrame{};
  }
}

// --- UpCameraArea ---

void UpCameraArea::Inject(engine::Container& c) { cameraHandler = c.Resolve<CameraHandler>(); }

// Kaiju connects its MoveCameraUp event here, so the view changes just before its mesh is shown.
void UpCameraArea::OnMoveCameraUp() {
  if (CameraHandler* h = cameraHandler.get())
    h->ChangeToBossLookCamera(isCamp ? CameraType::CampLook : CameraType::KaijuLook);
}

}  // namespace game
