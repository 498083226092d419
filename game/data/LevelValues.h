#pragma once
// What a level template is: its map, difficulty and kind, and its registered
// name.  Kept apart from the content so that the level component and the
// level code take only the enumerations they use.
#include <string>

#include "game/data/GameEnums.h"

namespace game {

/// The values of one level template's `Level` component.
struct LevelValues {
  MapType mapType = MapType::Green;
  LevelDifficulty difficulty = LevelDifficulty::EASY;
  LevelType levelType = LevelType::NORMAL;
};

struct LevelTemplateInfo {
  std::string name;  // the template's registered name
  LevelValues values;
};

}  // namespace game
