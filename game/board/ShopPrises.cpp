/*
 * Lists the price record's stored fields, each with a lower bound of 0.
 */
#include "game/board/ShopPrises.h"

namespace game {

SF_RECORD_FIELDS(ShopPrises,
                 SF_FIELD(_unitPrise, engine::AtLeast(0)),
                 SF_FIELD(_slotPrise, engine::AtLeast(0)))

}  // namespace game
