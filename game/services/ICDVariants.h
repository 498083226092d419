#pragma once
// The saved interstitial cooldown rules: at most one rule set per source.
#include <vector>

#include "engine/storage/Record.h"
#include "game/services/ICDData.h"

namespace game {

struct ICDVariants {
  std::vector<ICDData> datasList;
};
SF_DECLARE_RECORD(ICDVariants)

}  // namespace game
