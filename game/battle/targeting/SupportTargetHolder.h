#pragma once
#include "game/battle/targeting/UnitTargetHolder.h"

namespace game {

/// A player's-side holder that reads the registry's enemy list itself
/// instead of keeping a copy.
class SupportTargetHolder : public UnitTargetHolder {
 public:
  void AddTargets() override { ShareRegistryList(SharedList::Enemies); }
};

}  // namespace game
