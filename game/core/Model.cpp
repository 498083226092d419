/*
 * Copies health and damage from unitData, overwriting the model's current values.
 */
#include "game/core/Model.h"

namespace game {

void Model::GetStatsFromData() {
  healthPoints = unitData.healthPoints;
  damagePoints = unitData.damagePoints;
}

}  // namespace game
