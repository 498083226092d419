#pragma once
#include <vector>

#include "game/data/SlotStat.h"

namespace game {

/// A list of board cell records kept as a configuration object.
struct SlotsData {
  std::vector<SlotStat> slotStats;
  const std::vector<SlotStat>& SlotStats() const { return slotStats; }
};

}  // namespace game
