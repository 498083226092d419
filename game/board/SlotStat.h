#pragma once
#include "engine/storage/Json.h"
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
SF_RECORD_FIELDS(SlotStat,
                 SF_FIELD(slotState),
                 SF_FIELD(unitType),
                 SF_FIELD(unitLevel, engine::Range(0, MAX_SQUAD_LEVEL)))

}  // namespace game
