#pragma once
#include "engine/storage/Record.h"
#include "game/data/GameEnums.h"

namespace game {

/// The highest level a record holds: years of play, and far enough from the
/// 32-bit limit that every sum over level numbers stays in range.  The level
/// counter stops there.
constexpr int MAX_LEVEL = 1'000'000;

/// The level record: which level the player is on and what plays next.
struct LevelSave {
  MapType bonusMapType = MapType::Green;  // map of the bonus template while isBonusLevel
  bool isBonusLevel = false;              // the next loaded level is the bonus level
  int level = 1;                          // the level number the player sees
  int map = 1;                            // 1-based position of the template in the play order
};
SF_DECLARE_RECORD(LevelSave)

}  // namespace game
