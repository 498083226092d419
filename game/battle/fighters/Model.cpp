/*
 * Copies health and damage from the unit data, overwriting the current values.
 */
#include "game/battle/fighters/Model.h"

namespace game {

void Model::GetStatsFromData() {
  healthPoints = unitData.healthPoints;
  damagePoints = unitData.damagePoints;
}

}  // namespace game
