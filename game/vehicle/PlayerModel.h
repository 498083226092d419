#pragma once
#include "engine/event/Event.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/fighters/Model.h"
#include "game/core/Singleton.h"
#include "game/data/GameEnums.h"
#include "game/data/UpgradeRecords.h"
#include "game/ui/HealthSource.h"

namespace game {

class GameStateManager;
class UpgradeMenu;

/// The vehicle's health and damage points: the vehicle's base stats plus one
/// step per upgrade purchase, set by the upgrade menu's announcements.  The
/// scene's one vehicle model, bound in its scene's container as a manager is.
class PlayerModel : public Model, public SceneService<PlayerModel>, public HealthSource {
 public:
  // Editor values.
  UpgradeSO healthSO;
  UpgradeSO damageSO;
  engine::Ref<engine::ParticleSystem> upgradeFx;

  /// The new health after a health change.
  engine::Event<int> HealthChanged;
  engine::Event<int>& HealthAnnouncements() override { return HealthChanged; }

  /// The scene's vehicle model; null once it is gone.

  int HealthPoints() const { return healthPoints; }
  int DamagePoints() const { return damagePoints; }
  void SetHealthPoints(int value) { healthPoints = value; }

  /// The stat of that type after `count` purchases.
  void OnUpgradeCount(UpgradeType type, int count);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<UpgradeMenu> upgradeMenu;
  engine::Ref<GameStateManager> stateManager;
  bool spawnUpdate = true;
};

}  // namespace game
