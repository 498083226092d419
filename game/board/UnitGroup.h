#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "game/battle/fighters/IAlive.h"
#include "game/battle/fighters/IUnitGroup.h"
#include "game/data/GameEnums.h"
#include "game/data/UnitData.h"

namespace game {

class BaseUnit;
class GameStateManager;
class UnitManager;

/// A squad on the board: the units of one type at one level.
class UnitGroup : public engine::Component, public IUnitGroup {
 public:
  /// The uniform scale of every squad on the board, bought, loaded or merged
  /// alike; its units and their hit shapes follow it.
  static constexpr float BOARD_SCALE = 0.33f;

  // Template values.
  std::vector<engine::Ref<engine::Transform>> positions;  // where its units stand
  UnitType unitType = UnitType::Rifleman;
  int maxLevel = MAX_SQUAD_LEVEL;
  int currentLevel = 1;
  bool isPlayer = false;  // the player's vehicle squad
  /// The player's vehicle (player's squad only).
  engine::Ref<IAlive> playerController;

  /// Raised once after the units exist: health, damage, the squad.
  engine::Event<int, int, UnitGroup&> UnitStats;

  const std::vector<engine::Ref<BaseUnit>>& Units() const { return units; }
  UnitType GetUnitType() const { return unitType; }
  int CurrentLevel() const override { return currentLevel; }
  bool IsGoldRank() const { return isGoldRank; }
  bool IsPlayer() const { return isPlayer; }

  /// Units in a squad of `level`: the level, or the level minus 3 in the gold rank.
  static int SquadSize(int level) { return level > 3 ? level - 3 : level; }

  virtual void CreateUnits();
  /// Shrinks the units to `endScale` (outScale false, remembering their scale
  /// at the first hide) or brings them back (outScale true).
  void ScalingUnits(float endScale, float duration, bool outScale);
  bool CanUpgrade(const UnitGroup& other) const;
  void UpgradeLevel(int previousLevel) { currentLevel = previousLevel + 1; }
  void SetLevel(int level) { currentLevel = level; }
  /// Switches the squad off (merged or deleted); its units leave the registry.
  void SwitchOff();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  /// Creates `count` units of the squad's type at its positions.
  void SpawnUnits(int count);
  void RaiseStats();

  std::vector<engine::Ref<BaseUnit>> units;
  engine::Ref<UnitManager> unitManager;

 private:
  void OnAttack();

  engine::Ref<GameStateManager> stateManager;
  bool isGoldRank = false;
  bool hidden = false;
  engine::Vector3 unitScale{1, 1, 1};
};

/// The squad of a vehicle type: one vehicle whatever the level.
class VehicleGroup : public UnitGroup {
 public:
  void CreateUnits() override;
};

}  // namespace game
