#pragma once
#include <optional>

#include "game/data/GameEnums.h"

namespace game {

/// Which unit types the shop may create: the trophy road opens them one by
/// one and implements this.
class UnitUnlocks {
 public:
  /// The highest type opened so far; a random purchase draws up to it.
  virtual UnitType HighestOpenedUnit() const = 0;
  /// The type a purchase creates next, while a newly opened type waits for it.
  virtual std::optional<UnitType> UnitWaitingForPurchase() const = 0;
  /// Called after every purchase with the bought squad's type.
  virtual void SetPurchasedUnit(UnitType type) = 0;

 protected:
  ~UnitUnlocks() = default;
};

}  // namespace game
