#pragma once
#include "game/battle/targeting/UnitTargetHolder.h"

namespace game {

/// An enemy-side holder that reads the registry's list of the player's
/// fighters itself instead of keeping a copy.
class EnemyTargetHolder : public UnitTargetHolder {
 public:
  void AddTargets() override { ShareRegistryList(SharedList::Supports); }
};

}  // namespace game
