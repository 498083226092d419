#pragma once
#include <string>

#include "game/board/RepeatLimiter.h"
#include "game/core/Singleton.h"
#include "game/data/GameEnums.h"
#include "game/data/UnitGroupSO.h"

namespace game {

class SlotManager;
class UnitGroup;
class UnitManager;
class UnitUnlocks;

/// Chooses the type and the cell of a bought squad and creates squads from
/// their templates, also when the board loads.
class GroupManager : public Singleton<GroupManager> {
 public:
  RepeatLimiter limiter;  // maxRepeatCount and repeatCount come from the board content

  /// A squad of a random unlocked type at level 1 in a random empty cell.
  void CreateUnitInRandomSlot();
  /// A squad of that type at level 1 in a random empty cell.
  void CreateOpenedUnit(UnitType type);
  /// Recreates a saved squad in its cell.
  void LoadUnitGroup(UnitType type, int level, int boardIndex);
  const SquadTemplate& RandomUnitGroup() const { return randomUnitGroup; }
  /// The type of the squad last created by CreateUnitInRandomSlot.
  UnitType RandomUnitType() const { return randomType; }

  void Inject(engine::Container& c) override;

 private:
  UnitGroup* Create(const SquadTemplate& squad);
  void PlaceInRandomCell(UnitType type);
  SquadTemplate randomUnitGroup;
  UnitType randomType = UnitType::Null;
  engine::Ref<SlotManager> slotManager;
  engine::Ref<UnitManager> unitManager;
  engine::Ref<UnitUnlocks> trofyRoad;
};

}  // namespace game
