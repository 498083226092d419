#pragma once
#include "engine/storage/Json.h"

namespace game {

/// The shop's prices.
struct ShopPrises {
  int _unitPrise = 100;  // dollar price of the next squad
  int _slotPrise = 100;  // dollar price of the next cell
};
SF_RECORD_FIELDS(ShopPrises,
                 SF_FIELD(_unitPrise, engine::AtLeast(0)),
                 SF_FIELD(_slotPrise, engine::AtLeast(0)))

}  // namespace game
