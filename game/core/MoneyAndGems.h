#pragma once
#include "engine/storage/Json.h"

namespace game {

/// The wallet's record.
struct MoneyAndGems {
  int dollarCount = 0;
  int gemCount = 0;
};
SF_RECORD(MoneyAndGems, dollarCount, gemCount)

}  // namespace game
