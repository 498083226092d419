#pragma once
#include "engine/core/Component.h"
#include "game/battle/fighters/IUnitGroup.h"
#include "game/data/UnitData.h"

namespace game {

/// A fighter's run-time health and damage, from its data (and, for the
/// player's units, its squad's level).
class Model : public engine::Component {
 public:
  // Set by the template that builds the object.
  UnitData unitData;

  /// The squad the unit belongs to (player's units only).
  engine::Ref<IUnitGroup> unitGroup;
  int healthPoints = 0;
  /// Damage per hit.
  int damagePoints = 0;

  const UnitData& GetUnitData() const { return unitData; }
  void GetStatsFromData();

 protected:
  void Awake() override {}
  void Start() override {}
};

}  // namespace game
