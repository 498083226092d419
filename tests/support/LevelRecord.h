#pragma once
// A small save record for the tests of JSON and of the save files: an
// enumeration, a flag and two numbers, in the shape of the game's level record.
#include "engine/core/Enum.h"
#include "engine/storage/Record.h"

namespace testing_support {

SF_ENUM(MapType, Plains = 0, Desert = 1, Snow = 2)

struct LevelRecord {
  MapType bonusMapType = MapType::Plains;
  bool isBonusLevel = false;
  int level = 0;
  int map = 0;
  bool operator==(const LevelRecord&) const = default;
};
SF_DECLARE_RECORD(LevelRecord)

}  // namespace testing_support
