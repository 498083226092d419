#include "game/vehicle/PlayerTierManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "game/battle/targeting/ISmashable.h"
#include "game/battle/targeting/TargetHolder.h"
#include "game/board/InputHandler.h"
#include "game/core/GameStateManager.h"
#include "game/input/Joystick.h"
#include "game/core/LevelManager.h"
#include "game/vehicle/GoldVehicleManager.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/UpgradeMenu.h"

namespace game {

namespace {
Joystick* SceneJoystick(InputHandler* input) { return input ? input->GetJoystick() : nullptr; }

void ApplyDeadMaterial(const std::vector<engine::Ref<engine::Renderer>>& meshes, const engine::Material& dead) {
  for (const auto& r : meshes)
    if (r) r->SetMaterial(dead);
}

// A body rides on its vehicle, whose death it shows.
void SubscribeDeadLook(engine::Component& owner, const std::vector<engine::Ref<engine::Renderer>>& meshes,
                       const engine::Material& dead) {
  if (PlayerController* player = owner.GetComponentInParent<PlayerController>())
    player->DeadEvent().Subscribe(owner, [&meshes, &dead](IAlive&) { ApplyDeadMaterial(meshes, dead); });
}
}  // namespace

void PlayerTierManager::Inject(engine::Container& c) {
  panelManager = c.Resolve<GoldVehicleManager>();
  upgradeMenu = c.Resolve<UpgradeMenu>();
}

void PlayerTierManager::Start() {
  if (UpgradeMenu* menu = upgradeMenu.get())
    menu->TierUpgraded.Subscribe(*this, [this](int tier) { OnTierUpgraded(tier); });
  if (GoldVehicleManager* gold = panelManager.get())
    gold->SpawnGoldVehicle.Subscribe(*this, [this](GoldVehicleType type) { OnSpawnGoldVehicle(type); });
}

int PlayerTierManager::TierIndex(int tier) const {
  const int count = static_cast<int>(tiers.size());
  if (count == 0) {
    engine::Debug::LogError(engine::Format("PlayerTierManager on '{0}': no tier bodies; nothing is built", gameObject().name()));
    return -1;
  }
  int wanted = isTest ? testTier : tier;
  // In normal play a tier above the list is no error and uses the last body: tier 7 of 5 gives
  // index 4. A tier below 1 is logged and gives index 0; a test tier is logged when it is outside
  // at either end.
  if (wanted < 1 || (isTest && wanted > count)) {
    int held = std::clamp(wanted, 1, count);
    engine::Debug::LogError(engine::Format("PlayerTierManager: tier {0} is outside 1..{1}; body {2} is built", wanted,
                                           count, held));
    wanted = held;
  }
  return std::min(wanted, count) - 1;
}

engine::GameObject* PlayerTierManager::Build(const std::string& templateName) {
  engine::Transform* anchor = spawnParent ? spawnParent.get() : &transform();
  engine::Container& c = gameObject().scene() ? gameObject().scene()->container()
                                              : engine::Engine::Current().activeScene().container();
  return c.InstantiateTemplate(templateName, anchor, anchor->position(), anchor->rotation());
}

void PlayerTierManager::SwitchOffCurrent() {
  // The old body is deactivated, not destroyed, and stays in the scene.
  if (engine::GameObject* body = CurrentBody()) body->SetActive(false);
}

void PlayerTierManager::OnTierUpgraded(int tier) {
  const int index = TierIndex(tier);
  if (index < 0) return;
  if (goldBody) return;  // a gold vehicle keeps its body until the scene reloads
  SwitchOffCurrent();
  currentTier = Build(tiers[static_cast<std::size_t>(index)]);
}

void PlayerTierManager::OnSpawnGoldVehicle(GoldVehicleType type) {
  const auto index = static_cast<std::size_t>(type);
  // The unsigned cast turns a negative type into a huge index, so one comparison covers both ends
  // of the list.
  if (index >= goldTiers.size() || goldTiers[index].empty()) {
    engine::Debug::LogError(engine::Format("PlayerTierManager: no gold body for {0}; nothing is built", type));
    return;
  }
  SwitchOffCurrent();
  // Raised before the body is built, so PlayerNavMeshManager has already switched the agent off
  // when the helicopter appears.
  if (type == GoldVehicleType::Helicopter) OnHelicopterSpawn();
  goldBody = Build(goldTiers[index]);
  if (PlayerController* player = GetComponentInParent<PlayerController>()) player->UpHealth();
}

void HealthBarPosSet::Awake() {
  // The manager is looked up among the parents, so the body must already hang below it when Awake
  // runs; otherwise the bar stays where it was. The position is copied once, not followed.
  auto* manager = GetComponentInParent<PlayerTierManager>();
  engine::Transform* bar = manager ? manager->HealthBarTransform() : nullptr;
  if (bar && healthBarPos) bar->SetPosition(healthBarPos->position());
}

void TankMeshSwapper::Inject(engine::Container& c) { upgradeMenu = c.Resolve<UpgradeMenu>(); }

void TankMeshSwapper::Start() {
  if (UpgradeMenu* menu = upgradeMenu.get()) {
    menu->StatsUpgraded.Subscribe(*this, [this](UpgradeType t, int p, bool max) { OnStatsUpgraded(t, p, max); });
    menu->GetStats();
  }
  SubscribeDeadLook(*this, meshes, deadMaterial);
}

void TankMeshSwapper::OnStatsUpgraded(UpgradeType type, int pointToTier, bool isMaxTier) {
  // The last mesh index to show: progress 2 gives 1, so meshes 0 and 1 are on; progress 0 gives -1
  // and all are off. The top tier shows indices 0 to 2 whatever the progress says. The loop
  // compares as int because -1 compared as unsigned would switch every mesh on.
  const int n = isMaxTier ? 2 : pointToTier - 1;
  auto& list = type == UpgradeType::Health ? healthMeshes : damageMeshes;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i]->SetEnabled(static_cast<int>(i) <= n);
}

void GoldTankMeshSwapper::Start() { SubscribeDeadLook(*this, meshes, deadMaterial); }

namespace {
const int IDLE = engine::Animator::StringToHash("Idle");
const int FLY = engine::Animator::StringToHash("FlyMotion");
const int MOVE = engine::Animator::StringToHash("Move");
const int Z_VELOCITY = engine::Animator::StringToHash("zVelocity");
const int X_VELOCITY = engine::Animator::StringToHash("xVelocity");

void Switch(engine::Animator* animator, int& current, int state, float fade) {
  // Called every frame, so the fade must start only on a change, or it would restart each time.
  // The state is recorded even without an animator.
  if (state == current) return;
  current = state;
  if (animator) animator->CrossFade(state, fade);
}
}  // namespace

void HelicopterAnimHandler::Inject(engine::Container& c) { inputHandler = c.Resolve<InputHandler>(); }

void HelicopterAnimHandler::Start() {
  animator = GetComponentInChildren<engine::Animator>(true);
  joystick = SceneJoystick(inputHandler.get());
}

void HelicopterAnimHandler::Update() {
  TowerRotater* rotater = towerRotater.get();
  TargetHolder* holder = rotater ? rotater->GetTargetHolder() : nullptr;
  // Without targets the helicopter idles even while the stick is moved, and the velocity
  // parameters keep their last values.
  if (!holder || holder->TargetsCount() == 0) return Switch(animator.get(), currentState, IDLE, 0.1f);
  Switch(animator.get(), currentState, FLY, 0.1f);
  if (engine::Animator* a = animator.get(); a && joystick) {
    a->SetFloat(Z_VELOCITY, joystick->Vertical());
    a->SetFloat(X_VELOCITY, joystick->Horizontal());
  }
}

void MechaAnimHandler::Inject(engine::Container& c) { inputHandler = c.Resolve<InputHandler>(); }

void MechaAnimHandler::Start() { joystick = SceneJoystick(inputHandler.get()); }

void MechaAnimHandler::Update() {
  Switch(animator.get(), currentState, joystick && joystick->IsDragging() ? MOVE : IDLE, 0.3f);
}

void PlayerNavMeshManager::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  if (LevelManager* levels = c.Resolve<LevelManager>()) bonusLevel = levels->IsBonusLevel();
}

void PlayerNavMeshManager::Awake() {
  agent = GetComponent<engine::NavMeshAgent>();
  if (agent) agent->SetEnabled(false);
}

void PlayerNavMeshManager::Start() {
  if (GameStateManager* state = stateManager.get())
    state->AttackStarted.Subscribe(*this, [this] {
      if (agent && !bonusLevel) agent->SetEnabled(true);
    });
  if (auto* tiers = GetComponentInChildren<PlayerTierManager>(true))
    tiers->OnHelicopterSpawn.Subscribe(*this, [this] {
      if (agent) agent->SetEnabled(false);
    });
}

void Ram::OnTriggerEnter(engine::Collider& other) {
  // Scenery and other objects without ISmashable give null here. The side and death checks then
  // keep the vehicle from crushing its own troops or smashing a target twice.
  auto* target = other.gameObject().GetComponent<ISmashable>();
  if (target && target->GetFractionSide() == FractionSide::Enemy && !target->IsDead()) target->Smash();
}

}  // namespace game
