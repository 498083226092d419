#pragma once
#include "engine/storage/Record.h"
#include "game/data/GameEnums.h"
#include "game/data/UnitData.h"

namespace game {

/// One cell of the board record.
struct SlotStat {
  SlotState slotState = SlotState::Empty;
  UnitType unitType = UnitType::Null;
  int unitLevel = 0;
  bool operator==(const SlotStat&) const = default;

  static SlotStat EmptyCell() { return {SlotState::Empty, UnitType::Null, 0}; }
};
SF_DECLARE_RECORD(SlotStat)

}  // namespace game
