/*
 * Names the six fields that make up EconomicSO's record.
 */
#include "game/data/EconomicSO.h"

namespace game {

SF_RECORD(EconomicSO, maxGemReward, maxDollarReward, maxUpgradePrise, maxUnitPrise, dollarCount, gemCount)

}  // namespace game
