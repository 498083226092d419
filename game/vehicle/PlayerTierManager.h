#pragma once
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/TriggerListener.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/data/GameEnums.h"

namespace game {

class GameStateManager;
class GoldVehicleManager;
class InputHandler;
class TargetHolder;
class UpgradeMenu;

/// Builds the vehicle's body: one template per tier, and the gold bodies.
class PlayerTierManager : public engine::Component {
 public:
  // Editor values.
  std::vector<std::string> tiers;      // tier 1 first
  std::vector<std::string> goldTiers;  // by GoldVehicleType
  engine::Ref<engine::Transform> healthBarTransform;
  engine::Ref<engine::Transform> spawnParent;
  engine::Ref<TargetHolder> targetHolder;
  bool isTest = false;
  int testTier = 1;

  engine::Event<> OnHelicopterSpawn;

  engine::Transform* HealthBarTransform() const { return healthBarTransform.get(); }
  void SetHealthBarTransform(engine::Transform* t) { healthBarTransform = t; }
  TargetHolder* GetTargetHolder() const { return targetHolder.get(); }
  engine::GameObject* CurrentTier() const { return currentTier.get(); }
  /// The body shown now: the gold body once one came, else the tier body.
  engine::GameObject* CurrentBody() const { return goldBody ? goldBody.get() : currentTier.get(); }

  /// The template index for `tier`; -1, logged, when there is none to build.
  int TierIndex(int tier) const;
  void OnTierUpgraded(int tier);
  void OnSpawnGoldVehicle(GoldVehicleType type);

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::GameObject* Build(const std::string& templateName);
  void SwitchOffCurrent();

  engine::Ref<engine::GameObject> currentTier;
  engine::Ref<engine::GameObject> goldBody;
  engine::Ref<GoldVehicleManager> panelManager;
  engine::Ref<UpgradeMenu> upgradeMenu;
};

/// On each body: the health bar's place for it.
class HealthBarPosSet : public engine::Component {
 public:
  engine::Ref<engine::Transform> healthBarPos;

 protected:
  void Awake() override;
};

/// A tier body's look: upgrade meshes by the bars' progress, the dead
/// material at the vehicle's death.
class TankMeshSwapper : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Renderer>> damageMeshes;
  std::vector<engine::Ref<engine::Renderer>> healthMeshes;
  std::vector<engine::Ref<engine::Renderer>> meshes;
  engine::Material deadMaterial;

  void OnStatsUpgraded(UpgradeType type, int pointToTier, bool isMaxTier);
  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<UpgradeMenu> upgradeMenu;
};

/// A gold body's dead look.
class GoldTankMeshSwapper : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Renderer>> meshes;
  engine::Material deadMaterial;

 protected:
  void Start() override;
};

class TowerRotater;
class Joystick;

/// The gold helicopter's flight look.
class HelicopterAnimHandler : public engine::Component {
 public:
  engine::Ref<TowerRotater> towerRotater;
  int CurrentState() const { return currentState; }
  void Inject(engine::Container& c) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Animator> animator;
  engine::Ref<InputHandler> inputHandler;
  engine::Ref<Joystick> joystick;
  int currentState = 0;
};

/// The gold mecha's walk look.
class MechaAnimHandler : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // editor value
  int CurrentState() const { return currentState; }
  void Inject(engine::Container& c) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<InputHandler> inputHandler;
  engine::Ref<Joystick> joystick;
  int currentState = 0;
};

/// The vehicle's navigation agent: on from the attack (not on the bonus
/// level), off when a gold helicopter comes.
class PlayerNavMeshManager : public engine::Component {
 public:
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<GameStateManager> stateManager;
  bool bonusLevel = false;
};

/// A trigger on the vehicle: runs over the enemy soldiers it touches.
class Ram : public engine::Component, public engine::TriggerListener {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
