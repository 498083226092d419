#include "support/LevelRecord.h"

namespace testing_support {

SF_RECORD(LevelRecord, bonusMapType, isBonusLevel, level, map)

}  // namespace testing_support
