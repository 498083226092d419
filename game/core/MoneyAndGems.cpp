/*
 * Lists the wallet record's stored fields; each count must be zero or more.
 */
#include "game/core/MoneyAndGems.h"

namespace game {

SF_RECORD_FIELDS(MoneyAndGems,
                 SF_FIELD(dollarCount, engine::AtLeast(0)),
                 SF_FIELD(gemCount, engine::AtLeast(0)))

}  // namespace game
