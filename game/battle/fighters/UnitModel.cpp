/*
 * Works out a unit's health and damage once, in Awake. A Support unit asks the squad above it for
 * the level, or uses 1 without a squad, and StatsFor turns data and level into numbers. The unit
 * must therefore sit below its squad before Awake, and a later level change does not alter these
 * stats by itself.
 */
#include "game/battle/fighters/UnitModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace game {

namespace {
int AddSteps(int base, int step, int steps) {
  // Summed in 64 bits and then clamped, so large data stops at the int limits instead of
  // overflowing.
  std::int64_t v = static_cast<std::int64_t>(base) + static_cast<std::int64_t>(step) * steps;
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

UnitStats UnitModel::StatsFor(const UnitData& data, int squadLevel) {
  if (data.fractionSide != FractionSide::Support) return {data.healthPoints, data.damagePoints};
  // Level 1 is the base: 100 health with an upgrade of 20 gives 140 at level 3, two steps up.
  int steps = std::clamp(squadLevel, 1, MAX_SQUAD_LEVEL) - 1;
  return {AddSteps(data.healthPoints, data.upgradeHealthAmount, steps),
          AddSteps(data.damagePoints, data.upgradeDamageAmount, steps)};
}

void UnitModel::Awake() {
  int level = 1;
  if (unitData.fractionSide == FractionSide::Support) {
    unitGroup = gameObject().GetComponentInParent<IUnitGroup>();
    if (IUnitGroup* group = unitGroup.get()) {
      level = group->CurrentLevel();
      // Only logged here; StatsFor does the clamping.
      if (level < 1 || level > MAX_SQUAD_LEVEL)
        engine::Debug::LogError(engine::Format("UnitModel on '{0}': squad level {1} is outside 1..{2}",
                                               gameObject().name(), level, MAX_SQUAD_LEVEL));
    } else {
      engine::Debug::LogError(
          engine::Format("UnitModel on '{0}': a player's unit needs a squad above it; level 1 is used",
                         gameObject().name()));
    }
  }
  UnitStats stats = StatsFor(unitData, level);
  healthPoints = stats.healthPoints;
  damagePoints = stats.damagePoints;
}

}  // namespace game
