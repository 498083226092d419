#pragma once
// The vehicle's save records and upgrade tuning.
#include <string>

#include "engine/storage/Record.h"

namespace game {

/// One upgrade bar's progress (health or damage).
struct UpgradeStats {
  /// Where `level` and `upgradesCount` stop: beyond any play, with room for
  /// the arithmetic over them.
  static constexpr int MAX_STEPS = 1 << 30;

  int prise = 0;          // gem price of the next purchase
  int level = 1;          // +1 each time pointToTier rises; never reset
  int subLevel = 0;       // purchases in the current third: 0..2, 3 only when full
  int pointToTier = 1;    // the third being filled: 1..3; 3 means full for this tier
  int upgradesCount = 0;  // purchases over all tiers; drives the vehicle's stat

  bool operator==(const UpgradeStats&) const = default;
};
SF_DECLARE_RECORD(UpgradeStats)

/// The vehicle's tier, from 1 up.
struct Tier {
  /// Where the tier upgrade stops counting.
  static constexpr int MAX_TIER = 1 << 30;

  int tier = 1;
};
SF_DECLARE_RECORD(Tier)

/// The gold-vehicle offer's chance in percent.
struct ShowChance {
  int chance = 0;
};
SF_DECLARE_RECORD(ShowChance)

/// One bar's tuning (content: vehicle.json).
struct UpgradeSO {
  std::string saveKey;
  int startPrise = 10;
  int statUpgradeAmount = 0;
};

}  // namespace game
