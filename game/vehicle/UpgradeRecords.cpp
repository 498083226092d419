/*
 * Names the fields that make up each vehicle save record.
 */
#include "game/vehicle/UpgradeRecords.h"

namespace game {

SF_RECORD(UpgradeStats, prise, level, subLevel, pointToTier, upgradesCount)

SF_RECORD(Tier, tier)

SF_RECORD(ShowChance, chance)

}  // namespace game
