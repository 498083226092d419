#include "game/data/UpgradeRecords.h"

namespace game {

SF_RECORD_FIELDS(UpgradeStats,
                 SF_FIELD(prise, engine::AtLeast(1)),
                 SF_FIELD(level, engine::Range(1, UpgradeStats::MAX_STEPS)),
                 SF_FIELD(subLevel, engine::Range(0, 3)),
                 SF_FIELD(pointToTier, engine::Range(1, 3)),
                 SF_FIELD(upgradesCount, engine::Range(0, UpgradeStats::MAX_STEPS)))

SF_RECORD_FIELDS(Tier, SF_FIELD(tier, engine::Range(1, Tier::MAX_TIER)))

SF_RECORD(ShowChance, chance)

}  // namespace game
