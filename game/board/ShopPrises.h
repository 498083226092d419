#pragma once
#include "engine/storage/Record.h"

namespace game {

/// The shop's prices.
struct ShopPrises {
  int _unitPrise = 100;  // dollar price of the next squad
  int _slotPrise = 100;  // dollar price of the next cell
};
SF_DECLARE_RECORD(ShopPrises)

}  // namespace game
