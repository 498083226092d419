#pragma once
#include "engine/storage/Json.h"

namespace game {

/// The wallet's record.
struct MoneyAndGems {
  int dollarCount = 0;
  int gemCount = 0;
};
SF_RECORD_FIELDS(MoneyAndGems,
                 SF_FIELD(dollarCount, engine::AtLeast(0)),
                 SF_FIELD(gemCount, engine::AtLeast(0)))

}  // namespace game
