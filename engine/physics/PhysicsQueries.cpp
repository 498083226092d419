// Queries: rays and sphere overlaps, answered from the broadphase's candidates
// with each shape's exact geometry.
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

using namespace physics_detail;

namespace {

// Everything the broadphase holds along a ray or inside a box: the simulation
// objects whose boxes (padded by Bullet) meet the query's, never fewer.
struct RayCandidates : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

struct BoxCandidates : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

// Reads the trigger flag and the layer from the collider itself, not from the copies that Place
// and SyncCollider keep in the entry, so a change counts in the next query even before it is
// synced. Kind::None means no shape could be built, and such a collider answers nothing.
bool PhysicsWorld::Impl::Accepts(const ColliderEntry& e, int layerMask, bool hitTriggers) const {
  if (e.shapeGeometry.kind == ColliderGeometry::Kind::None) return false;
  if (!hitTriggers && e.collider->isTrigger) return false;
  return MaskHas(layerMask, e.collider->gameObject().layer);
}

// The colliders behind the objects the broadphase found, by creation order,
// with those waiting for a new home (they answer until the next sync).
void PhysicsWorld::Impl::CollectCandidates() {
  candidates.clear();
  for (const btCollisionObject* o : nearObjects) {
    ColliderEntry* single = nullptr;
    for (ColliderEntry* e : SideOf(o, single)) candidates.push_back(e);
  }
  AddPendingInOrder();
}

void PhysicsWorld::Impl::AddPendingInOrder() {
  candidates.insert(candidates.end(), pending.begin(), pending.end());
  std::sort(candidates.begin(), candidates.end(),
            [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
}

// The colliders on the mask's layers, by creation order, when those are a
// few with simulation objects of their own (and those waiting for a new
// home).  Such an object's box in the broadphase is pushed with every pose
// its collider takes and holds the exact shape, so a query testing all of
// them finds what the broadphase's candidates would give: the same hits in
// the same order.  False when a body's part is on those layers (the body's
// box is the simulation's) or there are more than a few.
bool PhysicsWorld::Impl::FewLayerCandidates(int layerMask) {
  constexpr std::size_t FEW = 16;
  candidates.clear();
  for (const auto& ep : colliders) {
    ColliderEntry& e = *ep;
    if (!MaskHas(layerMask, e.collider->gameObject().layer)) continue;
    if (e.body || candidates.size() == FEW) return false;
    if (e.object) candidates.push_back(&e);
  }
  if (!pending.empty()) AddPendingInOrder();
  return true;
}

// Colliders whose boxes the ray from `origin` along unit `dir` may meet
// within maxDistance.
void PhysicsWorld::Impl::RayCandidatesFor(Vector3 origin, Vector3 dir, float maxDistance, int layerMask) {
  const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
                      std::isfinite(dir.x) && std::isfinite(dir.y) && std::isfinite(dir.z);
  if (finite && FewLayerCandidates(layerMask)) return;
  nearObjects.clear();
  // An endless ray ends past the far corner of everything in the world.
  btVector3 mn, mx;
  broadphase.getBroadphaseAabb(mn, mx);
  btVector3 o = ToBt(origin), far;
  for (int i = 0; i < 3; ++i) far[i] = std::max(std::fabs(o[i] - mn[i]), std::fabs(o[i] - mx[i]));
  float length = std::min(maxDistance, far.length() + 1.0f) + QUERY_PAD;
  if (std::isfinite(length)) {
    RayCandidates ray;
    ray.out = &nearObjects;
    for (int i = 0; i < 3; ++i) {
      // Bullet's broadphase boxes are padded well beyond a hair of drift.
      ray.m_rayDirectionInverse[i] = std::fabs(dir[i]) < 1e-12f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
      ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    ray.m_lambda_max = length;
    broadphase.rayTest(o, o + ToBt(dir) * length, ray);
  }
  CollectCandidates();
}

// Searches the cube around the ball, which also finds objects near its corners that the ball
// misses; SphereTouches sorts those out.
void PhysicsWorld::Impl::SphereCandidatesFor(Vector3 center, float radius) {
  btVector3 reach(radius + QUERY_PAD, radius + QUERY_PAD, radius + QUERY_PAD);
  BoxCandidatesFor(ToBt(center) - reach, ToBt(center) + reach);
}

void PhysicsWorld::Impl::BoxCandidatesFor(const btVector3& lo, const btVector3& hi) {
  nearObjects.clear();
  BoxCandidates box;
  box.out = &nearObjects;
  broadphase.aabbTest(lo, hi, box);
  CollectCandidates();
}

// UseGlobal defers to the world's queriesHitTriggers; a value other than Collide or UseGlobal
// leaves triggers out.
bool PhysicsWorld::Impl::HitsTriggers(QueryTriggerInteraction q) const {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && owner.queriesHitTriggers);
}

// Rejects by the entry's box first, since the exact tests cost more. Hulls go through Bullet's
// convex overlap test, the other kinds through the closest point of their own geometry.
bool PhysicsWorld::Impl::SphereTouches(const ColliderEntry& e, Vector3 center, float radius) const {
  if (!SphereHitsAabb(center, radius, e.aabbMin, e.aabbMax)) return false;
  if (e.shapeGeometry.kind == ColliderGeometry::Kind::Hull) {
    btSphereShape sphere(std::max(radius, 0.0f));
    btTransform at(btQuaternion::getIdentity(), ToBt(center));
    return ShapesOverlap(&sphere, at, e.btShape.get(), e.worldTransform);
  }
  // Squared lengths save a root, and bare contact counts: a closest point at offset (3, 4, 0)
  // gives 25, which a radius of 5 still touches.
  return SqrMagnitude(e.Geometry().ClosestPoint(center) - center) <= radius * radius;
}

// A point inside the collider comes back unchanged. For hulls the answer comes from GJK, run
// between the hull and a sphere of radius zero at the point.
Vector3 PhysicsWorld::Impl::ClosestPointOn(const ColliderEntry& e, Vector3 point) const {
  if (e.shapeGeometry.kind != ColliderGeometry::Kind::Hull) return e.Geometry().ClosestPoint(point);
  btSphereShape dot(0);
  btTransform at(btQuaternion::getIdentity(), ToBt(point));
  btGjkEpaSolver2::sResults r;
  // Distance gives false when the two overlap, so the point lies in the hull and is its own
  // closest point.
  if (!btGjkEpaSolver2::Distance(&dot, at, e.btShape.get(), e.worldTransform, Guess(at, e.worldTransform), r))
    return point;
  float margin = e.btShape->getMargin();
  if (r.distance <= margin) return point;
  // GJK measures to the shape without its margin, and the normal runs from the hull towards the
  // point, so the witness is moved out by the margin to reach the real surface. BuildHull sets
  // that margin to 0, which makes the shift nothing for its hulls.
  return FromBt(r.witnesses[1] + r.normal * margin);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction q) {
  Prepare();
  float length = Magnitude(direction);
  if (!(length > VECTOR_EPSILON) || !(maxDistance >= 0)) return false;
  Vector3 dir = direction / length;
  bool triggers = impl_->HitsTriggers(q);
  const ColliderEntry* best = nullptr;
  float bestDistance = maxDistance;
  Vector3 bestNormal(0, 0, 0);
  impl_->RayCandidatesFor(origin, dir, maxDistance, layerMask);
  for (const ColliderEntry* ep : impl_->candidates) {
    const ColliderEntry& e = *ep;
    if (!impl_->Accepts(e, layerMask, triggers)) continue;
    if (!RayHitsAabb(origin, dir, bestDistance, e.aabbMin, e.aabbMax)) continue;
    float t;
    Vector3 n;
    if (!e.Geometry().Raycast(origin, dir, bestDistance, t, n)) continue;
    if (best && t >= bestDistance) continue;
    best = &e;
    bestDistance = t;
    bestNormal = n;
  }
  if (!best) return false;
  if (hit) {
    hit->collider = best->collider;
    hit->distance = bestDistance;
    hit->point = origin + dir * bestDistance;
    hit->normal = bestNormal;
  }
  return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
  Prepare();
  out.clear();
  float length = Magnitude(direction);
  if (!(length > VECTOR_EPSILON) || !(maxDistance >= 0)) return;
  Vector3 dir = direction / length;
  impl_->RayCandidatesFor(origin, dir, maxDistance, layerMask);
  impl_->RayHits(origin, dir, maxDistance, layerMask, impl_->HitsTriggers(q), out);
}

// Works on the candidates already collected and appends to out, then sorts all of it, so callers
// clear the list first. Unlike Raycast it keeps the full maxDistance for each collider, as every
// hit is wanted.
void PhysicsWorld::Impl::RayHits(Vector3 origin, Vector3 dir, float maxDistance, int layerMask, bool triggers,
                                 std::vector<RaycastHit>& out) const {
  for (const ColliderEntry* ep : candidates) {
    const ColliderEntry& e = *ep;
    if (!Accepts(e, layerMask, triggers)) continue;
    if (!RayHitsAabb(origin, dir, maxDistance, e.aabbMin, e.aabbMax)) continue;
    float t;
    Vector3 n;
    if (!e.Geometry().Raycast(origin, dir, maxDistance, t, n)) continue;
    out.push_back(RaycastHit{e.collider, origin + dir * t, n, t});
  }
  // Stable: equal distances stay in creation order.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// With all given, the hits are appended to it without limit and out is ignored; otherwise out caps
// the count. A negative or NaN radius touches nothing.
int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q,
                                std::span<Collider*> out, std::vector<Collider*>* all) {
  Prepare();
  if (!(radius >= 0)) return 0;
  impl_->SphereCandidatesFor(center, radius);
  return impl_->SphereHits(center, radius, layerMask, impl_->HitsTriggers(q), out, all);
}

int PhysicsWorld::Impl::SphereHits(Vector3 center, float radius, int layerMask, bool triggers,
                                   std::span<Collider*> out, std::vector<Collider*>* all) const {
  std::size_t count = 0;
  for (const ColliderEntry* ep : candidates) {
    const ColliderEntry& e = *ep;
    if (!Accepts(e, layerMask, triggers) || !SphereTouches(e, center, radius)) continue;
    if (all) {
      all->push_back(e.collider);
    } else {
      // A full span ends the search, so the result is at most out.size() and the earliest created
      // colliders are the ones kept.
      if (count == out.size()) break;
      out[count] = e.collider;
    }
    ++count;
  }
  return static_cast<int>(count);
}

int PhysicsWorld::SweepSphere(Vector3 from, Vector3 to, float radius, int layerMask, QueryTriggerInteraction q,
                              std::vector<RaycastHit>& path, std::span<Collider*> touching) {
  Prepare();
  path.clear();
  const bool triggers = impl_->HitsTriggers(q);
  // The path as RaycastAll would take it, from `from` along `to - from`.
  const Vector3 way = to - from;
  const float wayLength = Magnitude(way);
  bool ray = wayLength > VECTOR_EPSILON && std::isfinite(wayLength);
  Vector3 dir(0, 0, 0);
  float rayLength = 0;
  if (ray) {
    const Vector3 direction = way / wayLength;
    const float length = Magnitude(direction);
    ray = length > VECTOR_EPSILON;
    dir = direction / length;
    rayLength = wayLength;
  }
  const bool ball = radius >= 0;
  // One box around the path and the ball holds every object either search
  // would find (both only sort out candidates; the exact tests decide).
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  if (ray) {
    const btVector3 o = ToBt(from), end = o + ToBt(dir) * (rayLength + QUERY_PAD);
    lo.setMin(o);
    lo.setMin(end);
    hi.setMax(o);
    hi.setMax(end);
  }
  if (ball) {
    const btVector3 reach(radius + QUERY_PAD, radius + QUERY_PAD, radius + QUERY_PAD);
    lo.setMin(ToBt(to) - reach);
    hi.setMax(ToBt(to) + reach);
  }
  if (!ray && !ball) return 0;
  if (!std::isfinite(lo.x()) || !std::isfinite(lo.y()) || !std::isfinite(lo.z()) || !std::isfinite(hi.x()) ||
      !std::isfinite(hi.y()) || !std::isfinite(hi.z())) {
    // Far out of any box: the two searches on their own.
    if (ray) {
      impl_->RayCandidatesFor(from, dir, rayLength, layerMask);
      impl_->RayHits(from, dir, rayLength, layerMask, triggers, path);
    }
    if (!ball) return 0;
    impl_->SphereCandidatesFor(to, radius);
    return impl_->SphereHits(to, radius, layerMask, triggers, touching, nullptr);
  }
  impl_->BoxCandidatesFor(lo, hi);
  if (ray) impl_->RayHits(from, dir, rayLength, layerMask, triggers, path);
  return ball ? impl_->SphereHits(to, radius, layerMask, triggers, touching, nullptr) : 0;
}

// Gives the box made when the shape was last placed, without the contact padding PushBox adds for
// the broadphase. A collider without an entry gets default Bounds.
Bounds PhysicsWorld::ColliderBounds(const Collider& collider) const {
  Prepare();
  ColliderEntry* e = collider.entry_;
  Bounds out;
  if (e) out.SetMinMax(FromBt(e->aabbMin), FromBt(e->aabbMax));
  return out;
}

// A collider without an entry hands the position back.
Vector3 PhysicsWorld::ClosestPoint(const Collider& collider, Vector3 position) const {
  Prepare();
  ColliderEntry* e = collider.entry_;
  return e ? impl_->ClosestPointOn(*e, position) : position;
}
}  // namespace engine
