#pragma once
#include "engine/storage/Record.h"
#include "game/data/GameEnums.h"
#include "game/data/UnitTypes.h"

namespace game {

/// The trophy road's record: how far the unit types are unlocked and which
/// newly unlocked type waits for its first purchase.  The flag keeps its saved
/// key's spelling.
struct TrofySave {
  UnitType currentUnit = UnitType::Rifleman;  // highest unlocked type; random purchases draw up to it
  UnitType unitForBuy = UnitType::Rifleman;   // what the next purchase creates while the flag is set
  int gemCount = 0;                           // kept in the file only
  int trofyGettedOnLevel = 0;                 // the level the road last granted a reward on
  bool NewUnitIsReadyToBuy = true;
  bool operator==(const TrofySave&) const = default;
};
/// Rifleman to Terminator: the types a purchase can create.
inline const engine::Range<UnitType> BUYABLE_UNITS{unit_types::FIRST, unit_types::LAST};

SF_DECLARE_RECORD(TrofySave)

}  // namespace game
