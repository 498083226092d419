/*
 * Gives game code static access to the physics world. Each call looks up PhysicsWorld::Current()
 * anew and passes its arguments on, so no state is kept here and settings belong to the world that
 * is current at that moment. The overloads differ mainly in where results go: a hit record or
 * none, a returned vector, or a span the caller owns.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(Vector3 g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Current().queriesHitTriggers = on; }
bool Physics::autoSyncTransforms() { return PhysicsWorld::Current().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool on) { PhysicsWorld::Current().autoSyncTransforms = on; }
void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return PhysicsWorld::Current().Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

// The null hit pointer asks for the yes or no answer alone.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return PhysicsWorld::Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  std::vector<RaycastHit> hits;
  PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, layerMask, q, hits);
  return hits;
}

// The world's OverlapSphere takes two destinations, a fixed span and a growing vector. Here the
// span is empty and the vector collects the results.
std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  std::vector<Collider*> found;
  PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, q, {}, &found);
  return found;
}

// The reverse of OverlapSphere: the caller's span is the destination and the null vector means
// there is nothing to grow.
int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction q) {
  return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, q, results, nullptr);
}

int Physics::SweepSphere(Vector3 from, Vector3 to, float radius, std::vector<RaycastHit>& path,
                         std::span<Collider*> results, int layerMask, QueryTriggerInteraction q) {
  return PhysicsWorld::Current().SweepSphere(from, to, radius, layerMask, q, path, results);
}

// One slot is enough, since a single collider already makes the count positive. The pointer
// written to it is not read.
bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
  Collider* first[1];
  return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, q, first, nullptr) > 0;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}

}  // namespace engine
