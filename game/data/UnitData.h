#pragma once
#include <string>

#include "game/data/GameEnums.h"

namespace game {

/// The highest squad level; levels 4 to 6 are the gold rank.
inline constexpr int MAX_SQUAD_LEVEL = 6;

/// The stats of one unit type on one side (content: units.json).
struct UnitData {
  int healthPoints = 0;
  int damagePoints = 0;
  /// Radius of the target trigger, in metres.
  int attackDistance = 0;
  float moveSpeed = 0;
  /// The animator's "attackSpeed": how fast the attack clip, and so the gun, runs.
  float attackSpeed = 1;
  FractionSide fractionSide = FractionSide::Support;
  /// Added per squad level above 1 (player's units only).
  int upgradeDamageAmount = 0;
  int upgradeHealthAmount = 0;
  /// The named object pool of the unit's projectiles.
  std::string projectilePool;
  /// Sound names (sounds.json); empty for none.
  std::string shootSound;
  std::string dieSound;
};

}  // namespace game
