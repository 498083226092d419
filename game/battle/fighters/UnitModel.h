#pragma once
#include "game/battle/fighters/Model.h"

namespace game {

struct UnitStats {
  int healthPoints = 0;
  int damagePoints = 0;
  bool operator==(const UnitStats&) const = default;
};

/// An army unit's stats: a player's unit grows with its squad's level, an
/// enemy takes its data as it is.
class UnitModel : public Model {
 public:
  /// The stats rule: each squad level above 1 adds the data's upgrade
  /// amounts; enemies ignore the level.  A level outside 1..6 counts as the
  /// nearest one.
  static UnitStats StatsFor(const UnitData& data, int squadLevel);

 protected:
  void Awake() override;
};

}  // namespace game
