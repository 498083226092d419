/*
 * Lists the stored fields of the trophy record, bounding both unit types and the reward level.
 */
#include "game/progression/TrofySave.h"

namespace game {

SF_RECORD_FIELDS(TrofySave,
                 SF_FIELD(currentUnit, BUYABLE_UNITS),
                 SF_FIELD(unitForBuy, BUYABLE_UNITS),
                 SF_FIELD(gemCount),
                 SF_FIELD(trofyGettedOnLevel, engine::AtLeast(0)),
                 SF_FIELD(NewUnitIsReadyToBuy))

}  // namespace game
