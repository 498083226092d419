#include "game/progression/TrofySave.h"

#include "game/core/LevelSave.h"

namespace game {

SF_RECORD_FIELDS(TrofySave,
                 SF_FIELD(currentUnit, BUYABLE_UNITS),
                 SF_FIELD(unitForBuy, BUYABLE_UNITS),
                 SF_FIELD(gemCount),
                 SF_FIELD(trofyGettedOnLevel, engine::Range(0, MAX_LEVEL)),
                 SF_FIELD(NewUnitIsReadyToBuy))

}  // namespace game
