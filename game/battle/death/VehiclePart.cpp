#include "game/battle/death/VehiclePart.h"

#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "game/battle/fighters/Disabler.h"
#include "game/battle/level/BattleLayers.h"

namespace game {

void VehiclePart::Awake() {
  rb = GetComponent<engine::Rigidbody>();
  meshCollider = GetComponent<engine::MeshCollider>();
  disabler = GetComponent<Disabler>();
  if (!rb || !meshCollider || !disabler)
    engine::Debug::LogError(engine::Format("VehiclePart on '{0}': needs a Rigidbody, a MeshCollider and a Disabler",
                                           gameObject().name()));
  if (Disabler* d = disabler.get()) d->Init(transform());
  // Once it flies off it belongs to the remains: it meets only the ground
  // and the walls.
  gameObject().layer = REMAINS_LAYER;
  // Until it flies off, a part rides along out of the physics world: a
  // kinematic trigger there would only cost a pair with everything it touches.
  if (engine::Rigidbody* b = rb.get()) {
    b->isKinematic = true;
    b->SetEnabled(false);
  }
  if (engine::MeshCollider* c = meshCollider.get()) {
    c->convex = true;
    c->isTrigger = true;
    c->SetEnabled(false);
  }
}

int VehiclePart::RandomPitch() { return engine::Random::Range(MIN_PITCH, MAX_PITCH_EXCLUSIVE); }

void VehiclePart::Explode() {
  transform().SetParent(nullptr, true);
  if (engine::Rigidbody* b = rb.get()) b->SetEnabled(true);
  if (engine::MeshCollider* c = meshCollider.get()) {
    // The trigger flag is cleared before the collider is enabled, so the part enters the physics
    // world solid.
    c->isTrigger = false;
    c->SetEnabled(true);
  }
  engine::Vector3 euler = transform().eulerAngles();
  euler.x = static_cast<float>(RandomPitch());
  // The tilt has to come before the push, because the push runs along the part's own up axis.
  transform().SetEulerAngles(euler);
  if (engine::Rigidbody* b = rb.get()) {
    b->isKinematic = false;
    b->useGravity = true;
    b->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    // The impulse is scaled by the mass, so it adds the same speed, PUSH, to a light part and a
    // heavy one.
    b->AddForce(transform().up() * b->mass * PUSH, engine::ForceMode::Impulse);
  }
  if (Disabler* d = disabler.get()) d->StartCooldownRoutine();
}

}  // namespace game
