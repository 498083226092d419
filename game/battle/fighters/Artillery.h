#pragma once
#include "game/battle/fighters/VehicleUnit.h"

namespace game {

class ArtilleryUnit;

/// A vehicle with a gunner figure that follows the piece's state.
class Artillery : public VehicleUnit {
 public:
  // Set by the template: the gunner figure.
  engine::Ref<ArtilleryUnit> artilleryUnit;

  /// Takes the state while alive; the gunner takes it and the agent is
  /// enabled on every call, dead or alive.
  void ChangeState(UnitState newState) override;
  /// The vehicle's death, then the gunner's.
  void Die() override;

 protected:
  void Awake() override;
};

}  // namespace game
