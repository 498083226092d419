#include "game/battle/fighters/Artillery.h"

#include "engine/log/Debug.h"
#include "game/battle/fighters/ArtilleryUnit.h"

namespace game {

void Artillery::Awake() {
  VehicleUnit::Awake();
  // A missing gunner is only logged; the vehicle still works, since each later use checks the
  // reference.
  if (!artilleryUnit)
    engine::Debug::LogError(engine::Format("Artillery on '{0}': no gunner figure", gameObject().name()));
}

void Artillery::ChangeState(UnitState newState) {
  if (!healthState.IsDead()) currentState = newState;
  if (ArtilleryUnit* gunner = artilleryUnit.get()) gunner->UpdateState(newState);
  SetAgentDisabled(false);
}

void Artillery::Die() {
  VehicleUnit::Die();
  if (ArtilleryUnit* gunner = artilleryUnit.get()) gunner->Die();
}

}  // namespace game
