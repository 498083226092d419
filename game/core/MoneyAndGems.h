#pragma once
#include "engine/storage/Record.h"

namespace game {

/// The wallet's record.
struct MoneyAndGems {
  int dollarCount = 0;
  int gemCount = 0;
};
SF_DECLARE_RECORD(MoneyAndGems)

}  // namespace game
