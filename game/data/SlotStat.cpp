#include "game/data/SlotStat.h"

namespace game {

SF_RECORD_FIELDS(SlotStat,
                 SF_FIELD(slotState),
                 SF_FIELD(unitType),
                 SF_FIELD(unitLevel, engine::Range(0, MAX_SQUAD_LEVEL)))

}  // namespace game
