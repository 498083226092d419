#pragma once
// The inside of PhysicsWorld, shared by its parts: shapes (PhysicsShapes.cpp),
// bodies (PhysicsBodies.cpp), the sync of moved transforms (PhysicsSync.cpp),
// triggers (PhysicsTriggers.cpp), queries (PhysicsQueries.cpp), the character
// controller's motion (CharacterMotion.cpp) and the step itself (PhysicsWorld.cpp).
#include <array>
#include <map>
#include <span>

#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct PhysicsWorld::Impl {
  using ColliderEntry = physics_detail::ColliderEntry;
  using BodyEntry = physics_detail::BodyEntry;
  using TriggerPair = physics_detail::TriggerPair;
  using TriggerEvent = physics_detail::TriggerEvent;

  struct PairFilter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->ShouldPair(static_cast<btCollisionObject*>(p0->m_clientObject),
                              static_cast<btCollisionObject*>(p1->m_clientObject));
    }
  };

  explicit Impl(PhysicsWorld& owner);

  ~Impl();

  PhysicsWorld& owner;
  PairFilter filter;  // outlives the world that calls it
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // by creation order
  std::vector<std::unique_ptr<BodyEntry>> bodies;         // by creation order
  std::vector<ColliderEntry*> pending;                    // waiting for a new home
  // Added since the last step: their fields are read again before each query,
  // so a shape set up right after AddComponent counts at once.
  std::vector<ColliderEntry*> fresh;
  std::array<std::uint32_t, 32> layerMasks{};
  bool layersChanged = false;

  std::vector<TriggerPair> pairs;  // touching, sorted
  /// Counts the trigger searches.  The sides of the pairs one found touching
  /// with room to spare are followed for it: their moves until the next
  /// search add to their travel, which the next search measures that room by.
  std::uint64_t triggerSearch = 1;
  // The search's scratch, reused: how many pairs it found touching, where
  // among them each kept pair was found again, the new ones with where they
  // were found, and the touching pairs in order.
  struct NewPair {
    physics_detail::TriggerPair pair;
    std::uint32_t at = 0;
  };
  std::uint32_t foundCount = 0;
  std::vector<std::uint32_t> foundAtKept;
  std::vector<NewPair> foundNew;
  std::vector<TriggerPair> touching;
  /// Where in `pairs` the pair found n-th at the last search went: a pair
  /// found n-th again is looked for there first.
  std::vector<std::uint32_t> keptHint;
  std::vector<TriggerEvent> events;

  /// Hulls built, by the scaled points they were built from: colliders of one
  /// mesh at one scale share the work.  Forgotten all at once when full.
  std::map<std::vector<std::uint32_t>, physics_detail::BuiltHull> hulls;
  static constexpr std::size_t MAX_KEPT_HULLS = 256;

  // Query scratch, reused.
  std::vector<const btCollisionObject*> nearObjects;
  std::vector<ColliderEntry*> candidates;

  // ------------------------------------------------------------ filtering

  bool LayersCollide(int a, int b) const { return (layerMasks[physics_detail::LayerIndex(a)] & physics_detail::LayerBit(b)) != 0; }
  bool LayerBitsCollide(std::uint32_t a, std::uint32_t b) const;

  bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

  bool TriggerPairAllowed(const ColliderEntry& a, const ColliderEntry& b) const;

  // --------------------------------------------------------------- lookup

  BodyEntry* FindBody(Collider& c) const;

  // ---------------------------------------------------------------- shapes

  void BuildShape(ColliderEntry& e);

  void BuildHull(ColliderEntry& e);

  // The hull of the points (x, y, z, one after another), built once; null
  // when none can be built.
  const physics_detail::BuiltHull* HullOf(const std::vector<float>& coords);

  void PlaceShape(ColliderEntry& e, Vector3 position, Quaternion rotation);

  // A new pose: the box follows at once, the exact geometry when a query asks;
  // a collider followed for the trigger search adds the move to its travel.
  void SetWorldPose(ColliderEntry& e, const btTransform& pose);

  // A new shape or pose for the simulation: the stamp grows.
  void Restamp(ColliderEntry& e) {
    ++e.poseStamp;
  }

  // ------------------------------------------------------------- placement

  btTransform BodyTransform(const BodyEntry& b) const { return b.body->getWorldTransform(); }

  void ComputeLocalInBody(ColliderEntry& e);

  void Place(ColliderEntry& e);

  void Unplace(ColliderEntry& e);

  void CreateObject(ColliderEntry& e);

  void ReaddObject(ColliderEntry& e);

  void ReaddBody(BodyEntry& b);

  void ResolvePending();

  // ---------------------------------------------------------------- bodies

  void RebuildCompound(BodyEntry& b);

  static bool IsIdentity(const btTransform& t);

  btVector3 Inertia(const BodyEntry& b, float mass) const;

  void UpdateMassProps(BodyEntry& b);

  void UpdateDetection(BodyEntry& b);

  void ApplyProperties(BodyEntry& b, bool force);

  // ------------------------------------------------------------------ sync

  void SyncFresh();

  void SyncAll();

  void SyncBody(BodyEntry& b);

  // Inline: asked of every collider at every step, and most changed nothing.
  void SyncCollider(ColliderEntry& e) {
    if (e.placed && !e.Unchanged()) SyncChangedCollider(e);
  }

  // The sync of one that may have changed.
  void SyncChangedCollider(ColliderEntry& e);

  // Hands a collider's own object's new box to the broadphase.
  void PushBox(ColliderEntry& e);

  // ------------------------------------------------------------------ step

  void ApplyForces();

  void WriteBack();

  // -------------------------------------------------------------- triggers

  // The colliders behind a simulation object: itself, or a body's solid parts.
  static std::span<ColliderEntry* const> SideOf(const btCollisionObject* o, ColliderEntry*& single);

  void MeetTriggerPair(ColliderEntry& a, ColliderEntry& b);
  /// Replaces `pairs` with the pairs touching now, and fills `events` with the
  /// pairs that started or stopped touching.
  void FindTriggerPairs();

  static Ref<GameObject> BodyObjectOf(const ColliderEntry& e);

  static TriggerEvent MakeEvent(const TriggerPair& p, bool enter);

  void UpdateTriggers();

  TriggerPair* FindPair(std::uint64_t a, std::uint64_t b);

  static void CollectListeners(GameObject* g, std::vector<Ref<Component>>& out);

  static void Notify(const Ref<Collider>& self, const Ref<GameObject>& bodyObject, const Ref<Collider>& other, bool enter);

  // Drops the pairs of a collider leaving the world, returning the exits due.
  std::vector<TriggerEvent> TakePairsOf(ColliderEntry& e, bool callbacks, bool ownSide);

  // --------------------------------------------------------------- queries

  bool Accepts(const ColliderEntry& e, int layerMask, bool hitTriggers) const;

  // The colliders behind the objects the broadphase found, by creation order,
  // with those waiting for a new home (they answer until the next sync).
  void CollectCandidates();

  // Those waiting for a new home join the candidates, all by creation order.
  void AddPendingInOrder();

  // The colliders on the mask's layers when they are a few with objects of
  // their own; false when the broadphase must be asked.
  bool FewLayerCandidates(int layerMask);

  // Colliders whose boxes the ray from `origin` along unit `dir` may meet
  // within maxDistance (on the mask's layers or more).
  void RayCandidatesFor(Vector3 origin, Vector3 dir, float maxDistance, int layerMask);

  void SphereCandidatesFor(Vector3 center, float radius);

  void BoxCandidatesFor(const btVector3& lo, const btVector3& hi);

  // The exact tests over the candidates: RaycastAll's hits, nearest first, and
  // OverlapSphere's (into `out` up to its size, or all into `all`).
  void RayHits(Vector3 origin, Vector3 dir, float maxDistance, int layerMask, bool triggers,
               std::vector<RaycastHit>& out) const;
  int SphereHits(Vector3 center, float radius, int layerMask, bool triggers, std::span<Collider*> out,
                 std::vector<Collider*>* all) const;

  bool HitsTriggers(QueryTriggerInteraction q) const;

  bool SphereTouches(const ColliderEntry& e, Vector3 center, float radius) const;

  Vector3 ClosestPointOn(const ColliderEntry& e, Vector3 point) const;

  // ------------------------------------------------------------- controller

  CollisionFlags Move(CharacterController& cc, Vector3 motion);
};

}  // namespace engine
