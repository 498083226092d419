/*
 * Plays out a vehicle's death on top of what BaseUnit does. Awake looks up the body collider and
 * the part manager once, and Die reaches them through the kept references, so a vehicle that lacks
 * either still dies, with an error logged at wake-up.
 */
#include "game/battle/fighters/VehicleUnit.h"

#include "engine/log/Debug.h"
#include "engine/pool/ObjectPool.h"
#include "game/battle/death/VehiclePartManager.h"

namespace game {

void VehicleUnit::Awake() {
  BaseUnit::Awake();
  boxCollider = GetComponent<engine::BoxCollider>();
  partManager = GetComponentInChildren<VehiclePartManager>();
  if (!boxCollider)
    engine::Debug::LogError(engine::Format("VehicleUnit on '{0}': no BoxCollider on the object", gameObject().name()));
  if (!partManager)
    engine::Debug::LogError(engine::Format("VehicleUnit on '{0}': no VehiclePartManager below it", gameObject().name()));
}

void VehicleUnit::Die() {
  BaseUnit::Die();
  DisableAnimator();
  SetAgentDisabled(true);
  SetDeadMaterial();
  if (VehiclePartManager* parts = partManager.get()) parts->ExplodeParts();
  if (engine::BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
  engine::ObjectPool::TakeObject(EXPLOSION_POOL, Position());
}

}  // namespace game
