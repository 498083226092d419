#pragma once
#include "engine/core/Component.h"
#include "game/data/LevelValues.h"

namespace game {

/// On each level template: which map, difficulty and kind of level it is.
class Level : public engine::Component {
 public:
  MapType mapType = MapType::Green;
  LevelDifficulty difficulty = LevelDifficulty::EASY;
  LevelType levelType = LevelType::NORMAL;

  void Set(const LevelValues& v) {
    mapType = v.mapType;
    difficulty = v.difficulty;
    levelType = v.levelType;
  }
};

/// Marks the parent of the created level template; no behaviour.
class LevelParent : public engine::Component {};

}  // namespace game
