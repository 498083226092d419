#pragma once
#include "engine/event/Event.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/fighters/Model.h"
#include "game/data/GameEnums.h"
#include "game/data/UpgradeRecords.h"

namespace game {

/// The vehicle's health and damage points: the vehicle's base stats plus one
/// step per upgrade purchase, set by the upgrade menu's announcements.
class PlayerModel : public Model {
 public:
  // Editor values.
  UpgradeSO healthSO;
  UpgradeSO damageSO;
  engine::Ref<engine::ParticleSystem> upgradeFx;

  /// The new health after a health change.
  engine::Event<int> HealthChanged;

  /// The scene's vehicle model; null once it is gone.
  static PlayerModel* Instance() { return instance.get(); }

  int HealthPoints() const { return healthPoints; }
  int DamagePoints() const { return damagePoints; }
  void SetHealthPoints(int value) { healthPoints = value; }

  /// The stat of that type after `count` purchases.
  void OnUpgradeCount(UpgradeType type, int count);

 protected:
  void Awake() override;
  void Start() override;

 private:
  static inline engine::Ref<PlayerModel> instance;
  bool spawnUpdate = true;
};

}  // namespace game
