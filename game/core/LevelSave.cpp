/*
 * Lists the level record's stored fields; level and map must be at least 1.
 */
#include "game/core/LevelSave.h"

namespace game {

SF_RECORD_FIELDS(LevelSave,
                 SF_FIELD(bonusMapType),
                 SF_FIELD(isBonusLevel),
                 SF_FIELD(level, engine::AtLeast(1)),
                 SF_FIELD(map, engine::AtLeast(1)))

}  // namespace game
