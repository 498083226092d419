#pragma once
// The physics world of one Engine: made on first use (Engine::Module) and gone
// with its engine.  Each fixed step it
//   1. takes the poses of static colliders, kinematic bodies and controllers
//      from their transforms (only what changed), and field changes,
//   2. steps the simulation by Engine::FIXED_STEP,
//   3. writes the poses of dynamic bodies back to their transforms,
//   4. reports trigger pairs that started or stopped touching (TriggerListener).
// A collider that is disabled or destroyed reports its exits at once: to both
// sides when only the collider goes, to the other side only when its object is
// switched off or destroyed.
//
// Game code uses the Physics facade; the components talk to the world directly.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The running engine's world, made on first use.
  static PhysicsWorld& Current();
  static float ClampMass(float mass);

  void OnFixedStep() override;

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g) { gravity_ = g; }
  bool queriesHitTriggers = true;
  bool autoSyncTransforms = false;
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool LayersCollide(int layer1, int layer2) const;
  void SyncTransforms();

  /// `hit` may be null.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction queryTriggerInteraction);
  void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                  QueryTriggerInteraction queryTriggerInteraction, std::vector<RaycastHit>& out);
  /// Fills `out` up to its size, or appends every match to `all` when given;
  /// returns the count.
  int OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction queryTriggerInteraction,
                    std::span<Collider*> out, std::vector<Collider*>* all);

  /// RaycastAll from `from` along `to - from` over its length (into `path`;
  /// nothing when the two are as good as equal) and OverlapSphere at `to`
  /// (into `touching`, the count returned), from one search of the broadphase.
  int SweepSphere(Vector3 from, Vector3 to, float radius, int layerMask, QueryTriggerInteraction q,
                  std::vector<RaycastHit>& path, std::span<Collider*> touching);

  std::size_t colliderCount() const;
  /// Processor seconds spent inside Bullet's own step while measureLibrary
  /// was set (the benchmarks' library floor).
  double librarySeconds() const { return librarySeconds_; }
  bool measureLibrary = false;
  std::size_t bodyCount() const;
  /// Trigger pairs touching after the last step.
  std::size_t triggerPairCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider, bool callbacks);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body, bool callbacks);
  Rigidbody* AttachedBody(const Collider& collider) const;
  Bounds ColliderBounds(const Collider& collider) const;
  Vector3 ClosestPoint(const Collider& collider, Vector3 position) const;
  Vector3 BodyVelocity(const Rigidbody& body, bool angular) const;
  void SetBodyVelocity(Rigidbody& body, Vector3 value, bool angular);
  void SetBodySleeping(Rigidbody& body, bool sleeping);
  bool BodySleeping(const Rigidbody& body) const;
  CollisionFlags MoveCharacter(CharacterController& controller, Vector3 motion);
  /// Before a query: everything when autoSyncTransforms, else colliders added since the last step.
  void Prepare() const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  double librarySeconds_ = 0;
  Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
