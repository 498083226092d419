#include "game/core/LevelSave.h"

namespace game {

SF_RECORD_FIELDS(LevelSave,
                 SF_FIELD(bonusMapType),
                 SF_FIELD(isBonusLevel),
                 SF_FIELD(level, engine::Range(1, MAX_LEVEL)),
                 SF_FIELD(map, engine::Range(1, MAX_LEVEL)))

}  // namespace game
