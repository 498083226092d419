#pragma once
// What the physics world keeps of each collider and body, and the small pieces
// of geometry its parts share.  Internal to engine/physics.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class GameObject;

namespace physics_detail {

struct BodyEntry;

/// An exact convex hull: its corners and its face planes.
struct BuiltHull {
  std::vector<btVector3> corners;
  std::vector<HullPlane> planes;
};

struct ColliderEntry {
  // What the sync reads of every collider every step comes first, so an
  // unchanged one costs few cache lines.
  Collider* collider = nullptr;
  /// The collider's transform and object, which live as long as it does: the
  /// first check fetches them beside the collider instead of through it.
  const Transform* transform = nullptr;
  const GameObject* gameObject = nullptr;
  std::uint64_t revision = 0;  // of the transform when last read
  bool placed = false;
  bool trigger = false;
  /// The pose or scale last read holds a NaN, which never equals itself: the
  /// collider goes on as a moved one at every sync.  Kept by Remember.
  bool unsettled = false;
  int layer = 0;
  std::uint64_t id = 0;
  bool character = false;

  // The shape as built, from the fields and lossy scale it was built with.
  ColliderShape shape;
  Vector3 scale{1, 1, 1};
  std::unique_ptr<btConvexShape> btShape;
  /// The exact geometry the queries test.  Its position and rotation are
  /// current only through Geometry(): most poses are never queried, so they
  /// are read from worldTransform when first asked for.
  mutable ColliderGeometry shapeGeometry;
  mutable bool poseUnread = false;
  bool warnedConcave = false;

  // Where the shape is, and the transform reading it came from.
  btTransform worldTransform = btTransform::getIdentity();
  /// The shape's turn and its centre's offset from the object, kept for the
  /// rotation and centre they were made from: a collider that only slides
  /// gets them again as they were.
  struct Frame {
    bool made = false;
    Quaternion rotation = QuaternionIdentity();
    Vector3 center{0, 0, 0};
    Vector3 offset{0, 0, 0};
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
  } frame;
  btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
  Vector3 lastPosition{0, 0, 0};
  Quaternion lastRotation = QuaternionIdentity();
  /// Grows with every new shape or pose handed to the simulation, so a test
  /// of the shape against another can be kept while neither grew.
  std::uint64_t poseStamp = 0;
  /// How far a point of the shape's core may have gone (endless for shapes
  /// without a cheap bound), summed over the poses it took while the trigger
  /// search it is followed for was the last one, and how many shapes were
  /// built: a pair found touching with room to spare touches on while the two
  /// sides together went less than that room on the same shapes.
  double travel = 0;
  std::uint64_t followedFor = 0;
  std::uint32_t shapeBuilds = 0;

  // Placement, decided from these values and placed, trigger and layer.
  BodyEntry* body = nullptr;
  bool onBodyObject = false;
  btTransform localInBody = btTransform::getIdentity();
  int childIndex = -1;
  /// Its own object in the simulation: static colliders, triggers, controllers.
  std::unique_ptr<btCollisionObject> object;

  const ColliderGeometry& Geometry() const;

  /// Nothing the sync reads changed since it last ran: the transform (by its
  /// revision), the shape's fields, isTrigger and the layer, and the pose kept
  /// holds no NaN.
  bool Unchanged() const {
    const Collider& c = *collider;
    if (transform->revision() != revision || c.isTrigger != trigger || gameObject->layer != layer || unsettled)
      return false;
    return c.Describes(shape);
  }

  /// Notes the pose and scale the shape was placed from.
  void Remember(Vector3 position, Quaternion rotation, Vector3 lossyScale) {
    lastPosition = position;
    lastRotation = rotation;
    scale = lossyScale;
    // A NaN anywhere makes the sum NaN (so may infinities of both signs,
    // which only costs such a collider a closer look at each sync).
    unsettled = std::isnan(position.x + position.y + position.z + rotation.x + rotation.y + rotation.z + rotation.w +
                           lossyScale.x + lossyScale.y + lossyScale.z);
  }
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::uint64_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> colliders;  // attached, by creation order
  std::vector<ColliderEntry*> parts;      // the compound's children, in child order
  /// One part centred on the body: the simulation gets that shape itself
  /// (continuous detection works on single convex shapes only).
  bool direct = false;
  std::uint32_t layerBits = 0;
  // Velocities game code set while the body was kinematic, for when it stops being.
  bool hasSetVelocity = false, hasSetAngularVelocity = false;
  Vector3 setVelocity{0, 0, 0}, setAngularVelocity{0, 0, 0};

  // The values last handed to the simulation.
  bool kinematic = false;
  float mass = 1;
  float drag = 0, angularDrag = 0;
  bool useGravity = true;
  Vector3 gravity{0, 0, 0};
  CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  Vector3 lastPosition{0, 0, 0};
  Quaternion lastRotation = QuaternionIdentity();
  std::uint64_t revision = 0;  // of the transform when last read
};


inline constexpr int USER_COLLIDER = 1;
inline constexpr int USER_BODY = 2;
inline constexpr float MIN_EXTENT = 1e-4f;
/// How far a moving body's broadphase box reaches past its shape.
inline constexpr float BROADPHASE_MARGIN = 0.5f;
/// The same for our own objects (fighters' capsules, triggers): they walk
/// steadily with their agents, so a wider box is re-seated in the tree, and
/// searched for new pairs, half as often.  Bodies keep the narrower one: for
/// them a wider box only adds pairs the step has to test.
inline constexpr float OWN_BROADPHASE_MARGIN = 1.0f;
inline constexpr float FRICTION = 0.6f;
inline constexpr float TOUCH_TOLERANCE = 1e-4f;
inline constexpr float CONTROLLER_SKIN = 1e-4f;
inline constexpr int CONTROLLER_MAX_SUBSTEPS = 64;
inline constexpr int CONTROLLER_ITERATIONS = 4;
inline constexpr float MIN_MASS = 1e-7f;
/// How long a dynamic body must stay below the sleeping speeds before it sleeps.
inline constexpr float SLEEP_DELAY = 0.4f;

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

inline const ColliderGeometry& ColliderEntry::Geometry() const {
  if (poseUnread) {
    poseUnread = false;
    shapeGeometry.position = FromBt(worldTransform.getOrigin());
    shapeGeometry.rotation = FromBt(worldTransform.getRotation());
  }
  return shapeGeometry;
}

inline unsigned LayerIndex(int layer) { return static_cast<unsigned>(layer) & 31u; }
inline std::uint32_t LayerBit(int layer) { return std::uint32_t{1} << LayerIndex(layer); }
inline bool MaskHas(int mask, int layer) { return (static_cast<std::uint32_t>(mask) & LayerBit(layer)) != 0; }

inline Vector3 Abs(Vector3 v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Linear damping per second as the simulation's per-step factor.
inline float DampingFor(float perSecond) {
  float dt = static_cast<float>(Engine::FIXED_STEP);
  float keep = 1.0f / (1.0f + std::max(0.0f, perSecond) * dt);
  return Clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

inline bool AabbOverlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
  return aMin.x() <= bMax.x() && aMax.x() >= bMin.x() && aMin.y() <= bMax.y() && aMax.y() >= bMin.y() &&
         aMin.z() <= bMax.z() && aMax.z() >= bMin.z();
}

// The box tests are padded so rounding in a shape's box never drops an exact hit.
inline constexpr float QUERY_PAD = 1e-4f;

inline bool RayHitsAabb(Vector3 origin, Vector3 dir, float maxDistance, const btVector3& mn, const btVector3& mx) {
  float enter = 0, exit = maxDistance + QUERY_PAD;
  for (int i = 0; i < 3; ++i) {
    float o = origin[i], d = dir[i], lo = mn[i] - QUERY_PAD, hi = mx[i] + QUERY_PAD;
    if (std::fabs(d) < 1e-12f) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float t1 = (lo - o) / d, t2 = (hi - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  return true;
}

inline bool SphereHitsAabb(Vector3 c, float r, const btVector3& mn, const btVector3& mx) {
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    float v = c[i], lo = mn[i] - QUERY_PAD, hi = mx[i] + QUERY_PAD;
    if (v < lo) d2 += (lo - v) * (lo - v);
    if (v > hi) d2 += (v - hi) * (v - hi);
  }
  return d2 <= r * r;
}

inline btVector3 Guess(const btTransform& a, const btTransform& b) {
  btVector3 g = a.getOrigin() - b.getOrigin();
  return g.length2() > 1e-12f ? g : btVector3(0, 1, 0);
}

// The point of a capsule's segment nearest to a world point.
inline btVector3 SegmentNearest(const btCapsuleShape* c, const btTransform& t, const btVector3& p) {
  btVector3 half = t.getBasis().getColumn(c->getUpAxis()) * c->getHalfHeight();
  btVector3 from = t.getOrigin() - half, along = half * 2;
  btScalar length2 = along.length2();
  btScalar u = length2 > 0 ? std::clamp((p - from).dot(along) / length2, btScalar(0), btScalar(1)) : 0;
  return from + along * u;
}

// The distance from a world point to a shape's core (the shape without its
// margin, as the GJK test sees it), where that has a closed form: spheres
// (their centre), capsules (their segment) and boxes (the box shrunk by its
// margin).  False for other shapes.
inline bool CoreDistance(const btConvexShape* s, const btTransform& t, const btVector3& p, btScalar& distance) {
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: distance = (p - t.getOrigin()).length(); return true;
    case CAPSULE_SHAPE_PROXYTYPE:
      distance = (p - SegmentNearest(static_cast<const btCapsuleShape*>(s), t, p)).length();
      return true;
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3& h = static_cast<const btBoxShape*>(s)->getImplicitShapeDimensions();
      btVector3 local = t.invXform(p), out;
      for (int i = 0; i < 3; ++i) out[i] = std::max(std::fabs(local[i]) - h[i], btScalar(0));
      distance = out.length();
      return true;
    }
    default: return false;
  }
}

// The point of a shape's core nearest to a world point, for the shapes
// CoreDistance knows.
inline bool CoreNearest(const btConvexShape* s, const btTransform& t, const btVector3& p, btVector3& nearest) {
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: nearest = t.getOrigin(); return true;
    case CAPSULE_SHAPE_PROXYTYPE: nearest = SegmentNearest(static_cast<const btCapsuleShape*>(s), t, p); return true;
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3& h = static_cast<const btBoxShape*>(s)->getImplicitShapeDimensions();
      btVector3 local = t.invXform(p);
      for (int i = 0; i < 3; ++i) local[i] = std::clamp(local[i], -h[i], h[i]);
      nearest = t(local);
      return true;
    }
    default: return false;
  }
}

// How far a shape's core reaches along a world direction (the largest
// Dot(x, direction) over its points), for the shapes CoreDistance knows.
inline btScalar CoreSupport(const btConvexShape* s, const btTransform& t, const btVector3& direction) {
  btScalar reach = t.getOrigin().dot(direction);
  switch (s->getShapeType()) {
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      return reach + std::fabs(t.getBasis().getColumn(c->getUpAxis()).dot(direction)) * c->getHalfHeight();
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3& h = static_cast<const btBoxShape*>(s)->getImplicitShapeDimensions();
      for (int i = 0; i < 3; ++i) reach += std::fabs(t.getBasis().getColumn(i).dot(direction)) * h[i];
      return reach;
    }
    default: return reach;
  }
}

// Bounds on the gap between two shapes' cores, where they come cheap: exact
// for a sphere against a sphere, capsule or box; for a capsule against a
// capsule or box, the nearest of its segment's ends and middle above, and the
// middle's distance less half the segment below.  False for other pairs.
inline bool CoreGapBounds(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                          btScalar& low, btScalar& high) {
  // Sphere first, then box, then capsule.
  auto rank = [](const btConvexShape* s) {
    switch (s->getShapeType()) {
      case SPHERE_SHAPE_PROXYTYPE: return 0;
      case BOX_SHAPE_PROXYTYPE: return 1;
      case CAPSULE_SHAPE_PROXYTYPE: return 2;
      default: return 3;
    }
  };
  if (rank(b) < rank(a)) return CoreGapBounds(b, tb, a, ta, low, high);
  if (rank(a) == 0) {
    if (!CoreDistance(b, tb, ta.getOrigin(), low)) return false;
    high = low;
    return true;
  }
  if (b->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
  auto* c = static_cast<const btCapsuleShape*>(b);
  btVector3 half = tb.getBasis().getColumn(c->getUpAxis()) * c->getHalfHeight();
  btScalar middle = 0, first = 0, last = 0;
  if (!CoreDistance(a, ta, tb.getOrigin(), middle) || !CoreDistance(a, ta, tb.getOrigin() - half, first) ||
      !CoreDistance(a, ta, tb.getOrigin() + half, last))
    return false;
  high = std::min({middle, first, last});
  low = std::max(middle - c->getHalfHeight(), btScalar(0));
  return true;
}

// Bounds on the gap between any two cores CoreDistance knows, by walking from
// one core to the other: each step takes the point of one core nearest to the
// last point found on the other.  The last two points' distance bounds the gap
// from above; how far apart the cores reach along the line through them bounds
// it from below.  Both close in on the gap as the walk settles.
inline bool WalkedGapBounds(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                            btScalar& low, btScalar& high) {
  constexpr int STEPS = 4;
  btVector3 p = ta.getOrigin(), q;  // on a's core, on b's core
  for (int i = 0;; ++i) {
    if (!CoreNearest(b, tb, p, q)) return false;
    btVector3 next;
    if (i == STEPS || !CoreNearest(a, ta, q, next) || next == p) break;
    p = next;
  }
  btVector3 d = q - p;
  high = d.length();
  low = 0;
  if (high > 0) {
    d /= high;
    low = std::max(-CoreSupport(b, tb, -d) - CoreSupport(a, ta, d), btScalar(0));
  }
  return true;
}

// A bound from above on the cores' gap settles that two shapes whose margins
// and tolerance reach `reach` touch, clear of the general test's own error.
inline bool SurelyTouching(btScalar high, btScalar reach) {
  return high < reach - 1e-3f * std::max(btScalar(1), high + reach);
}

// How far a point of a shape's core can go when its pose changes from `from`
// to `to`, for the shapes CoreDistance knows; endless for others.
inline btScalar CoreTravel(const btConvexShape* s, const btTransform& from, const btTransform& to) {
  if (!s) return std::numeric_limits<btScalar>::infinity();
  const btScalar slide = (to.getOrigin() - from.getOrigin()).length();
  const bool turned = !(from.getBasis() == to.getBasis());
  auto turn = [&](int axis) {
    return turned ? (to.getBasis().getColumn(axis) - from.getBasis().getColumn(axis)).length() : btScalar(0);
  };
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return slide;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      return slide + turn(c->getUpAxis()) * c->getHalfHeight();
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3& h = static_cast<const btBoxShape*>(s)->getImplicitShapeDimensions();
      return slide + turn(0) * h[0] + turn(1) * h[1] + turn(2) * h[2];
    }
    default: return std::numeric_limits<btScalar>::infinity();
  }
}

/// What a touching answer had to spare: the bound on the cores' gap that
/// settled it and the reach it was held against (none when the general test
/// answered).
struct TouchRoom {
  btScalar high = 0, reach = 0;
};

// Whether two convex shapes overlap (touching within a hair counts).  Where
// the cores' gap has cheap bounds that settle the answer clear of the general
// test's own error, they answer; otherwise the GJK test decides, so both ways
// give the same answer.  A cheap bound that settled a touch goes to `room`.
inline bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                          TouchRoom* room = nullptr) {
  const btScalar reach = a->getMargin() + b->getMargin() + TOUCH_TOLERANCE;
  auto surelyTouching = [&](btScalar high) {
    if (!SurelyTouching(high, reach)) return false;
    if (room) *room = {high, reach};
    return true;
  };
  auto surelyApart = [reach](btScalar low) { return low > reach + 1e-3f * std::max(btScalar(1), low + reach); };
  btScalar low = 0, high = 0;
  if (CoreGapBounds(a, ta, b, tb, low, high)) {
    if (surelyTouching(high)) return true;
    if (surelyApart(low)) return false;
  }
  if (WalkedGapBounds(a, ta, b, tb, low, high)) {
    if (surelyTouching(high)) return true;
    if (surelyApart(low)) return false;
  }
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(a, ta, b, tb, Guess(ta, tb), r)) return true;  // the cores overlap
  return r.distance < a->getMargin() + b->getMargin() + TOUCH_TOLERANCE;
}

// How far `a` must move along `normal` to stop overlapping `b`.
inline bool Penetration(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                 float& depth, btVector3& normal) {
  btGjkEpaSolver2::sResults r;
  btVector3 guess = Guess(ta, tb);
  float margins = a->getMargin() + b->getMargin();
  if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) {
    float gap = r.distance - margins;
    if (gap >= 0) return false;
    if (r.normal.length2() > 0.5f) {
      depth = -gap;
      normal = r.normal;
      return true;
    }
  }
  if (!btGjkEpaSolver2::Penetration(a, ta, b, tb, guess, r)) return false;
  depth = -r.distance;
  normal = r.normal;
  return depth > 0 && normal.length2() > 0.5f;
}

inline float ShapeVolume(const ColliderGeometry& g) {
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: return 8 * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
    case ColliderGeometry::Kind::Sphere: return 4.0f / 3.0f * PI * g.radius * g.radius * g.radius;
    case ColliderGeometry::Kind::Capsule:
      return PI * g.radius * g.radius * 2 * g.halfHeight + 4.0f / 3.0f * PI * g.radius * g.radius * g.radius;
    default: return 0;
  }
}

template <class T>
inline auto LowerById(std::vector<std::unique_ptr<T>>& list, std::uint64_t id) {
  return std::lower_bound(list.begin(), list.end(), id,
                          [](const std::unique_ptr<T>& p, std::uint64_t v) { return p->id < v; });
}

struct TriggerPair {
  std::uint64_t a = 0, b = 0;  // a < b
  ColliderEntry* ea = nullptr;
  ColliderEntry* eb = nullptr;
  bool announcedA = false, announcedB = false;
  // The poses of both when their shapes were last found touching, and which
  // one the test took first: the same test again would find the same.
  std::uint64_t stampA = 0, stampB = 0;
  bool testedAFirst = true;
  // What the last test that found them touching had to spare, and both
  // sides' travel and shapes then.
  TouchRoom room;
  double travelA = 0, travelB = 0;
  std::uint32_t shapesA = 0, shapesB = 0;
  /// Their cores can have closed in by no more than they went since that
  /// test, so they still touch while that stays within its room.
  bool SurelyStillTouching() const {
    if (ea->shapeBuilds != shapesA || eb->shapeBuilds != shapesB) return false;
    const double went = (ea->travel - travelA) + (eb->travel - travelB);
    return std::isfinite(went) && SurelyTouching(room.high + static_cast<btScalar>(went), room.reach);
  }
  bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

struct TriggerEvent {
  std::uint64_t a = 0, b = 0;
  Ref<Collider> colliderA, colliderB;
  Ref<GameObject> bodyObjectA, bodyObjectB;  // a rigidbody's object other than the collider's
  bool enter = false;
  bool toA = true, toB = true;
};

inline bool IsTriggerObject(const btCollisionObject* o) {
  return o->getUserIndex() == USER_COLLIDER && static_cast<const ColliderEntry*>(o->getUserPointer())->trigger;
}

}  // namespace physics_detail
}  // namespace engine
