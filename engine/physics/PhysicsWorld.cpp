#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

namespace physics_detail {

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;
  std::uint64_t id = 0;
  bool character = false;

  // The shape as built, from the fields and lossy scale it was built with.
  ColliderShape shape;
  Vector3 scale{1, 1, 1};
  std::unique_ptr<btConvexShape> btShape;
  ColliderGeometry geometry;
  bool warnedConcave = false;

  // Where the shape is, and the transform reading it came from.
  btTransform worldTransform = btTransform::getIdentity();
  btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
  Vector3 lastPosition{0, 0, 0};
  Quaternion lastRotation = QuaternionIdentity();

  // Placement, decided from these values.
  bool placed = false;
  bool trigger = false;
  int layer = 0;
  BodyEntry* body = nullptr;
  bool onBodyObject = false;
  btTransform localInBody = btTransform::getIdentity();
  int childIndex = -1;
  /// Its own object in the simulation: static colliders, triggers, controllers.
  std::unique_ptr<btCollisionObject> object;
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
};

}  // namespace physics_detail

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;

namespace {

PhysicsWorld* currentWorld = nullptr;

constexpr int USER_COLLIDER = 1;
constexpr int USER_BODY = 2;
constexpr float MIN_EXTENT = 1e-4f;
constexpr float FRICTION = 0.6f;
constexpr float TOUCH_TOLERANCE = 1e-4f;
constexpr float CONTROLLER_SKIN = 1e-4f;
constexpr int CONTROLLER_MAX_SUBSTEPS = 64;
constexpr int CONTROLLER_ITERATIONS = 4;
constexpr float MIN_MASS = 1e-7f;

btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

unsigned LayerIndex(int layer) { return static_cast<unsigned>(layer) & 31u; }
std::uint32_t LayerBit(int layer) { return std::uint32_t{1} << LayerIndex(layer); }
bool MaskHas(int mask, int layer) { return (static_cast<std::uint32_t>(mask) & LayerBit(layer)) != 0; }

Vector3 Abs(Vector3 v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Linear damping per second as the simulation's per-step factor.
float DampingFor(float perSecond) {
  float dt = static_cast<float>(Engine::FIXED_STEP);
  float keep = 1.0f / (1.0f + std::max(0.0f, perSecond) * dt);
  return Clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

bool AabbOverlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
  return aMin.x() <= bMax.x() && aMax.x() >= bMin.x() && aMin.y() <= bMax.y() && aMax.y() >= bMin.y() &&
         aMin.z() <= bMax.z() && aMax.z() >= bMin.z();
}

// The box tests are padded so rounding in a shape's box never drops an exact hit.
constexpr float QUERY_PAD = 1e-4f;

bool RayHitsAabb(Vector3 origin, Vector3 dir, float maxDistance, const btVector3& mn, const btVector3& mx) {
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

bool SphereHitsAabb(Vector3 c, float r, const btVector3& mn, const btVector3& mx) {
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    float v = c[i], lo = mn[i] - QUERY_PAD, hi = mx[i] + QUERY_PAD;
    if (v < lo) d2 += (lo - v) * (lo - v);
    if (v > hi) d2 += (v - hi) * (v - hi);
  }
  return d2 <= r * r;
}

btVector3 Guess(const btTransform& a, const btTransform& b) {
  btVector3 g = a.getOrigin() - b.getOrigin();
  return g.length2() > 1e-12f ? g : btVector3(0, 1, 0);
}

// Whether two convex shapes overlap (touching within a hair counts).
bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(a, ta, b, tb, Guess(ta, tb), r)) return true;  // the cores overlap
  return r.distance < a->getMargin() + b->getMargin() + TOUCH_TOLERANCE;
}

// How far `a` must move along `normal` to stop overlapping `b`.
bool Penetration(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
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

float ShapeVolume(const ColliderGeometry& g) {
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: return 8 * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
    case ColliderGeometry::Kind::Sphere: return 4.0f / 3.0f * PI * g.radius * g.radius * g.radius;
    case ColliderGeometry::Kind::Capsule:
      return PI * g.radius * g.radius * 2 * g.halfHeight + 4.0f / 3.0f * PI * g.radius * g.radius * g.radius;
    default: return 0;
  }
}

template <class T>
auto LowerById(std::vector<std::unique_ptr<T>>& list, std::uint64_t id) {
  return std::lower_bound(list.begin(), list.end(), id,
                          [](const std::unique_ptr<T>& p, std::uint64_t v) { return p->id < v; });
}

struct TriggerPair {
  std::uint64_t a = 0, b = 0;  // a < b
  ColliderEntry* ea = nullptr;
  ColliderEntry* eb = nullptr;
  bool announcedA = false, announcedB = false;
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

// What the pair filter needs to know of a simulation object.
struct ObjectInfo {
  bool trigger = false;
  bool moving = false;  // has a rigidbody or is a controller
  bool dynamic = false;
  std::uint32_t layers = 0;
  const void* body = nullptr;
};

ObjectInfo InfoOf(const btCollisionObject* o) {
  ObjectInfo info;
  if (o->getUserIndex() == USER_COLLIDER) {
    auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
    info.trigger = e->trigger;
    info.moving = e->body || e->character;
    info.layers = LayerBit(e->layer);
    info.body = e->body;
  } else if (o->getUserIndex() == USER_BODY) {
    auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    info.moving = true;
    info.dynamic = !b->kinematic;
    info.layers = b->layerBits;
    info.body = b;
  }
  return info;
}

bool IsTriggerObject(const btCollisionObject* o) {
  return o->getUserIndex() == USER_COLLIDER && static_cast<const ColliderEntry*>(o->getUserPointer())->trigger;
}

// Triggers are tested after the step by the world itself; the solver only
// needs the solid pairs.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (IsTriggerObject(a) || IsTriggerObject(b)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// ---------------------------------------------------------------------- Impl

struct PhysicsWorld::Impl {
  struct PairFilter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->ShouldPair(static_cast<btCollisionObject*>(p0->m_clientObject),
                              static_cast<btCollisionObject*>(p1->m_clientObject));
    }
  };

  explicit Impl(PhysicsWorld& owner) : owner(owner) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own
    world.setForceUpdateAllAabbs(false);
    layerMasks.fill(~std::uint32_t{0});
  }

  ~Impl() {
    for (auto& e : colliders) {
      if (e->object) world.removeCollisionObject(e->object.get());
      e->collider->entry_ = nullptr;
      e->collider->world_ = nullptr;
    }
    for (auto& b : bodies) {
      world.removeRigidBody(b->body.get());
      b->rb->entry_ = nullptr;
      b->rb->world_ = nullptr;
    }
    pairs.clear();
    bodies.clear();
    colliders.clear();
  }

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
  std::vector<TriggerPair> found;  // this step's, reused
  std::vector<TriggerEvent> events;

  // ------------------------------------------------------------ filtering

  bool LayersCollide(int a, int b) const { return (layerMasks[LayerIndex(a)] & LayerBit(b)) != 0; }
  bool LayerBitsCollide(std::uint32_t a, std::uint32_t b) const {
    for (unsigned i = 0; i < 32; ++i)
      if ((a >> i) & 1u)
        if (layerMasks[i] & b) return true;
    return false;
  }

  bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    ObjectInfo ia = InfoOf(a), ib = InfoOf(b);
    if (ia.body && ia.body == ib.body) return false;
    if (!ia.moving && !ib.moving) return false;
    if (!LayerBitsCollide(ia.layers, ib.layers)) return false;
    if (ia.trigger || ib.trigger) return true;
    return ia.dynamic || ib.dynamic;
  }

  bool TriggerPairAllowed(const ColliderEntry& a, const ColliderEntry& b) const {
    if (!a.trigger && !b.trigger) return false;
    if (a.body && a.body == b.body) return false;
    if (!(a.body || a.character || b.body || b.character)) return false;
    return LayersCollide(a.layer, b.layer);
  }

  // --------------------------------------------------------------- lookup

  BodyEntry* FindBody(Collider& c) const {
    for (GameObject* g = &c.gameObject(); g; g = g->parent())
      if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->entry_) return rb->entry_;
    return nullptr;
  }

  // ---------------------------------------------------------------- shapes

  void BuildShape(ColliderEntry& e) {
    e.btShape.reset();
    e.geometry.kind = ColliderGeometry::Kind::None;
    e.geometry.planes.clear();
    const ColliderShape& s = e.shape;
    Vector3 scale = Abs(e.scale);
    switch (s.kind) {
      case ColliderShape::Kind::Box: {
        Vector3 half = Abs(s.size) * scale * 0.5f;
        half = Vector3(std::max(half.x, MIN_EXTENT), std::max(half.y, MIN_EXTENT), std::max(half.z, MIN_EXTENT));
        e.btShape = std::make_unique<btBoxShape>(ToBt(half));
        e.geometry.kind = ColliderGeometry::Kind::Box;
        e.geometry.halfExtents = half;
        break;
      }
      case ColliderShape::Kind::Sphere: {
        float r = std::max(std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}), MIN_EXTENT);
        e.btShape = std::make_unique<btSphereShape>(r);
        e.geometry.kind = ColliderGeometry::Kind::Sphere;
        e.geometry.radius = r;
        break;
      }
      case ColliderShape::Kind::Capsule: {
        int axis = std::clamp(s.direction, 0, 2);
        float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float r = std::max(std::fabs(s.radius) * across, MIN_EXTENT);
        float cylinder = std::max(0.0f, std::fabs(s.height) * scale[axis] - 2 * r);
        if (axis == 0)
          e.btShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1)
          e.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
        else
          e.btShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        e.geometry.kind = ColliderGeometry::Kind::Capsule;
        e.geometry.radius = r;
        e.geometry.halfHeight = cylinder * 0.5f;
        e.geometry.axis = axis;
        break;
      }
      case ColliderShape::Kind::ConvexHull: BuildHull(e); break;
    }
  }

  void BuildHull(ColliderEntry& e) {
    const ColliderShape& s = e.shape;
    if (!s.convex && !e.warnedConcave) {
      e.warnedConcave = true;
      Debug::LogWarning(Format("MeshCollider '{0}': only convex meshes are supported; using the convex hull",
                               e.collider->name()));
    }
    if (!s.points || s.points->empty()) {
      Debug::LogWarning(Format("MeshCollider '{0}' has no points and collides with nothing", e.collider->name()));
      return;
    }
    std::vector<float> coords;
    coords.reserve(s.points->size() * 3);
    for (Vector3 p : *s.points) {
      Vector3 q = p * e.scale;
      coords.insert(coords.end(), {q.x, q.y, q.z});
    }
    const int count = static_cast<int>(s.points->size());
    btConvexHullComputer exact;
    if (exact.compute(coords.data(), sizeof(float) * 3, count, 0, 0) < 0 || exact.vertices.size() == 0) {
      Debug::LogWarning(Format("MeshCollider '{0}': no hull could be built from its points", e.collider->name()));
      return;
    }
    // Face planes of the exact hull, for rays.
    btVector3 centroid(0, 0, 0);
    for (int i = 0; i < exact.vertices.size(); ++i) centroid += exact.vertices[i];
    centroid /= static_cast<btScalar>(exact.vertices.size());
    for (int f = 0; f < exact.faces.size(); ++f) {
      const btConvexHullComputer::Edge* first = &exact.edges[exact.faces[f]];
      const btConvexHullComputer::Edge* edge = first;
      btVector3 n(0, 0, 0), sum(0, 0, 0);
      int corners = 0;
      do {
        const btVector3& cur = exact.vertices[edge->getSourceVertex()];
        const btVector3& next = exact.vertices[edge->getTargetVertex()];
        n += btVector3((cur.y() - next.y()) * (cur.z() + next.z()), (cur.z() - next.z()) * (cur.x() + next.x()),
                       (cur.x() - next.x()) * (cur.y() + next.y()));
        sum += cur;
        ++corners;
        edge = edge->getNextEdgeOfFace();
      } while (edge != first && corners < 1024);
      if (n.length2() < 1e-20f) continue;
      n.normalize();
      btVector3 onFace = sum / static_cast<btScalar>(corners);
      if (n.dot(centroid - onFace) > 0) n = -n;
      e.geometry.planes.push_back({FromBt(n), n.dot(onFace)});
    }
    // A flat hull has only its two sides; its edges bound it too.
    if (exact.faces.size() == 2 && !e.geometry.planes.empty()) {
      btVector3 faceNormal = ToBt(e.geometry.planes[0].normal);
      const btConvexHullComputer::Edge* first = &exact.edges[exact.faces[0]];
      const btConvexHullComputer::Edge* edge = first;
      int corners = 0;
      do {
        const btVector3& cur = exact.vertices[edge->getSourceVertex()];
        const btVector3& next = exact.vertices[edge->getTargetVertex()];
        btVector3 side = (next - cur).cross(faceNormal);
        if (side.length2() > 1e-20f) {
          side.normalize();
          if (side.dot(centroid - cur) > 0) side = -side;
          e.geometry.planes.push_back({FromBt(side), side.dot(cur)});
        }
        edge = edge->getNextEdgeOfFace();
      } while (edge != first && ++corners < 1024);
    }
    // No margin: a rounded margin would shave the hull's corners, and
    // queries and triggers must see the hull as it is.
    auto hull = std::make_unique<btConvexHullShape>();
    hull->setMargin(0);
    for (int i = 0; i < exact.vertices.size(); ++i) hull->addPoint(exact.vertices[i], false);
    hull->recalcLocalAabb();
    e.btShape = std::move(hull);
    e.geometry.kind = ColliderGeometry::Kind::Hull;
  }

  void PlaceShape(ColliderEntry& e, Vector3 position, Quaternion rotation) {
    Quaternion r = e.shape.upright ? QuaternionIdentity() : rotation;
    Vector3 c = position + r * (e.shape.center * e.scale);
    e.worldTransform = btTransform(ToBt(r), ToBt(c));
    SetWorldPose(e);
  }

  // Geometry and box from worldTransform.
  void SetWorldPose(ColliderEntry& e) {
    e.geometry.position = FromBt(e.worldTransform.getOrigin());
    e.geometry.rotation = FromBt(e.worldTransform.getRotation());
    if (e.btShape) {
      e.btShape->getAabb(e.worldTransform, e.aabbMin, e.aabbMax);
    } else {
      e.aabbMin = e.aabbMax = e.worldTransform.getOrigin();
    }
  }

  // ------------------------------------------------------------- placement

  btTransform BodyTransform(const BodyEntry& b) const { return b.body->getWorldTransform(); }

  void ComputeLocalInBody(ColliderEntry& e) {
    if (e.onBodyObject) {
      e.localInBody = btTransform(btQuaternion::getIdentity(), ToBt(e.shape.center * e.scale));
    } else {
      e.localInBody = BodyTransform(*e.body).inverse() * e.worldTransform;
    }
  }

  void Place(ColliderEntry& e) {
    Collider& c = *e.collider;
    e.trigger = c.isTrigger;
    e.layer = c.gameObject().layer;
    e.body = e.character ? nullptr : FindBody(c);
    if (BodyEntry* b = e.body) {
      e.onBodyObject = &b->rb->gameObject() == &c.gameObject();
      ComputeLocalInBody(e);
      auto it = std::lower_bound(b->colliders.begin(), b->colliders.end(), e.id,
                                 [](const ColliderEntry* p, std::uint64_t v) { return p->id < v; });
      b->colliders.insert(it, &e);
      if (!e.trigger) RebuildCompound(*b);
    }
    if (!e.body || e.trigger) CreateObject(e);
    e.placed = true;
  }

  void Unplace(ColliderEntry& e) {
    if (e.object) {
      world.removeCollisionObject(e.object.get());
      e.object.reset();
    }
    if (BodyEntry* b = e.body) {
      std::erase(b->colliders, &e);
      e.body = nullptr;
      if (!e.trigger) RebuildCompound(*b);
    }
    e.childIndex = -1;
    e.placed = false;
  }

  void CreateObject(ColliderEntry& e) {
    if (!e.btShape) return;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(e.btShape.get());
    o->setWorldTransform(e.worldTransform);
    o->setInterpolationWorldTransform(e.worldTransform);
    bool moving = e.body || e.character;
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setFriction(FRICTION);
    o->setUserPointer(&e);
    o->setUserIndex(USER_COLLIDER);
    world.addCollisionObject(o.get(), -1, -1);
    o->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    e.object = std::move(o);
  }

  void ReaddObject(ColliderEntry& e) {
    if (!e.object) return;
    world.removeCollisionObject(e.object.get());
    world.addCollisionObject(e.object.get(), -1, -1);
  }

  void ReaddBody(BodyEntry& b) {
    world.removeRigidBody(b.body.get());
    world.addRigidBody(b.body.get(), -1, -1);
    if (!b.kinematic) b.body->activate(true);
  }

  void ResolvePending() {
    if (pending.empty()) return;
    auto list = std::move(pending);
    pending.clear();
    for (ColliderEntry* e : list)
      if (!e->placed) Place(*e);
  }

  // ---------------------------------------------------------------- bodies

  void RebuildCompound(BodyEntry& b) {
    btCompoundShape& c = *b.compound;
    while (c.getNumChildShapes() > 0) c.removeChildShapeByIndex(c.getNumChildShapes() - 1);
    b.parts.clear();
    b.layerBits = 0;
    for (ColliderEntry* e : b.colliders) {
      e->childIndex = -1;
      if (e->trigger || !e->btShape) continue;
      e->childIndex = c.getNumChildShapes();
      c.addChildShape(e->localInBody, e->btShape.get());
      b.parts.push_back(e);
      b.layerBits |= LayerBit(e->layer);
    }
    c.recalculateLocalAabb();
    b.direct = b.parts.size() == 1 && IsIdentity(b.parts[0]->localInBody);
    b.body->setCollisionShape(b.direct ? static_cast<btCollisionShape*>(b.parts[0]->btShape.get()) : &c);
    UpdateMassProps(b);
    UpdateDetection(b);
    ReaddBody(b);
  }

  static bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().getW()) - 1) < 1e-6f;
  }

  btVector3 Inertia(const BodyEntry& b, float mass) const {
    if (b.parts.empty()) return btVector3(1, 1, 1) * (0.1f * mass);
    float total = 0;
    for (const ColliderEntry* e : b.parts) total += std::max(ShapeVolume(e->geometry), 1e-9f);
    btVector3 inertia(0, 0, 0);
    for (const ColliderEntry* e : b.parts) {
      float m = mass * std::max(ShapeVolume(e->geometry), 1e-9f) / total;
      btVector3 own;
      e->btShape->calculateLocalInertia(m, own);
      const btMatrix3x3& r = e->localInBody.getBasis();
      const btVector3& d = e->localInBody.getOrigin();
      for (int axis = 0; axis < 3; ++axis) {
        float turned = 0;
        for (int k = 0; k < 3; ++k) turned += r[axis][k] * r[axis][k] * own[k];
        inertia[axis] += turned + m * (d.length2() - d[axis] * d[axis]);
      }
    }
    return inertia;
  }

  void UpdateMassProps(BodyEntry& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic)
      body.setMassProps(0, btVector3(0, 0, 0));
    else
      body.setMassProps(b.mass, Inertia(b, b.mass));
    // setMassProps marks a massless body static; kinematic bodies must not be.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setGravity(b.useGravity && !b.kinematic ? ToBt(b.gravity) : btVector3(0, 0, 0));
  }

  void UpdateDetection(BodyEntry& b) {
    float radius = 0;
    if (b.detection != CollisionDetectionMode::Discrete && !b.parts.empty()) {
      btVector3 mn, mx;
      b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
      btVector3 half = (mx - mn) * 0.5f;
      radius = std::min({half.x(), half.y(), half.z()});
    }
    b.body->setCcdMotionThreshold(radius);
    b.body->setCcdSweptSphereRadius(radius * 0.9f);
  }

  void ApplyProperties(BodyEntry& b, bool force) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    float mass = ClampMass(rb.mass);
    bool modeChanged = force || rb.isKinematic != b.kinematic;
    if (modeChanged || mass != b.mass || rb.useGravity != b.useGravity || owner.gravity_ != b.gravity) {
      b.kinematic = rb.isKinematic;
      b.mass = mass;
      b.useGravity = rb.useGravity;
      b.gravity = owner.gravity_;
      UpdateMassProps(b);
      if (modeChanged) {
        if (b.kinematic) {
          body.forceActivationState(DISABLE_DEACTIVATION);
          body.setInterpolationWorldTransform(body.getWorldTransform());
        } else {
          // The velocity a kinematic body shows is how it was moved; a body
          // let go starts from rest unless game code gave it a velocity.
          body.forceActivationState(ACTIVE_TAG);
          body.activate(true);
          if (!force) {
            body.setLinearVelocity(b.hasSetVelocity ? ToBt(b.setVelocity) : btVector3(0, 0, 0));
            body.setAngularVelocity(b.hasSetAngularVelocity ? ToBt(b.setAngularVelocity) : btVector3(0, 0, 0));
          }
        }
        b.hasSetVelocity = b.hasSetAngularVelocity = false;
        if (!force) ReaddBody(b);  // the pair filter asks again
      }
    }
    if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
      body.setDamping(DampingFor(b.drag), DampingFor(b.angularDrag));
    }
    if (force || rb.collisionDetectionMode != b.detection) {
      b.detection = rb.collisionDetectionMode;
      UpdateDetection(b);
    }
    if (force || rb.constraints != b.constraints) {
      b.constraints = rb.constraints;
      auto frozen = [&](RigidbodyConstraints f) { return (b.constraints & f) == f ? 0.0f : 1.0f; };
      body.setLinearFactor(btVector3(frozen(RigidbodyConstraints::FreezePositionX),
                                     frozen(RigidbodyConstraints::FreezePositionY),
                                     frozen(RigidbodyConstraints::FreezePositionZ)));
      body.setAngularFactor(btVector3(frozen(RigidbodyConstraints::FreezeRotationX),
                                      frozen(RigidbodyConstraints::FreezeRotationY),
                                      frozen(RigidbodyConstraints::FreezeRotationZ)));
    }
  }

  // ------------------------------------------------------------------ sync

  void SyncFresh() {
    for (ColliderEntry* e : fresh) {
      if (e->body) SyncBody(*e->body);  // its place on the body is measured from there
      SyncCollider(*e);
    }
  }

  void SyncAll() {
    ResolvePending();
    if (layersChanged) {
      layersChanged = false;
      for (auto& e : colliders) ReaddObject(*e);
      for (auto& b : bodies) ReaddBody(*b);
    }
    for (auto& b : bodies) SyncBody(*b);
    for (auto& e : colliders) SyncCollider(*e);
    fresh.clear();
  }

  void SyncBody(BodyEntry& b) {
    ApplyProperties(b, false);
    Transform& t = b.rb->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (p == b.lastPosition && q == b.lastRotation) return;
    b.lastPosition = p;
    b.lastRotation = q;
    btTransform tr(ToBt(q), ToBt(p));
    b.body->setWorldTransform(tr);
    // A kinematic body keeps its previous pose as the interpolation pose, so
    // the step knows how fast it moved.
    if (!b.kinematic) {
      b.body->setInterpolationWorldTransform(tr);
      b.body->activate(true);
    }
  }

  void SyncCollider(ColliderEntry& e) {
    if (!e.placed) return;
    Collider& c = *e.collider;
    Transform& t = c.transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    Vector3 s = t.lossyScale();
    ColliderShape desc;
    c.DescribeShape(desc);
    bool reshaped = !desc.SameAs(e.shape) || s != e.scale;
    bool retriggered = c.isTrigger != e.trigger;
    int layer = c.gameObject().layer;
    bool moved = p != e.lastPosition || q != e.lastRotation;
    if (!reshaped && !retriggered && !moved && layer == e.layer) return;
    e.lastPosition = p;
    e.lastRotation = q;
    if (reshaped || retriggered) {
      Unplace(e);
      e.shape = desc;
      e.scale = s;
      if (reshaped) BuildShape(e);
      PlaceShape(e, p, q);
      Place(e);
      return;
    }
    PlaceShape(e, p, q);
    if (layer != e.layer) {
      e.layer = layer;
      if (e.object) ReaddObject(e);
      if (e.body && !e.trigger) RebuildCompound(*e.body);
    }
    if (BodyEntry* b = e.body; b && !e.onBodyObject) {
      // A child object moved against its body.  The comparison is loose so
      // rounding in the inverse does not rebuild every step.
      btTransform local = BodyTransform(*b).inverse() * e.worldTransform;
      btVector3 dp = local.getOrigin() - e.localInBody.getOrigin();
      btQuaternion dq = local.getRotation() - e.localInBody.getRotation();
      if (dp.length2() > 1e-10f || dq.length2() > 1e-10f) {
        e.localInBody = local;
        if (e.childIndex >= 0) {
          if (b->direct) {
            RebuildCompound(*b);
          } else {
            b->compound->updateChildTransform(e.childIndex, local, true);
            UpdateMassProps(*b);
          }
        }
      }
    }
    if (e.object) {
      e.object->setWorldTransform(e.worldTransform);
      if (!e.body && !e.character)
        world.updateSingleAabb(e.object.get());
      else
        e.object->setInterpolationWorldTransform(e.worldTransform);
    }
  }

  // ------------------------------------------------------------------ step

  void ApplyForces() {
    for (auto& bp : bodies) {
      BodyEntry& b = *bp;
      Rigidbody& rb = *b.rb;
      if (!b.kinematic) {
        bool push = false;
        if (rb.pendingImpulse_ != Vector3Zero()) {
          b.body->applyCentralImpulse(ToBt(rb.pendingImpulse_));
          push = true;
        }
        if (rb.pendingForce_ != Vector3Zero()) {
          b.body->applyCentralForce(ToBt(rb.pendingForce_));
          push = true;
        }
        if (push) b.body->activate(true);
      }
      rb.pendingImpulse_ = rb.pendingForce_ = Vector3Zero();
    }
  }

  void WriteBack() {
    for (auto& bp : bodies) {
      BodyEntry& b = *bp;
      if (b.kinematic || !b.body->isActive()) continue;
      const btTransform& tr = b.body->getWorldTransform();
      Transform& t = b.rb->transform();
      t.SetPosition(FromBt(tr.getOrigin()));
      t.SetRotation(FromBt(tr.getRotation()));
      b.lastPosition = t.position();
      b.lastRotation = t.rotation();
      for (ColliderEntry* e : b.colliders) {
        if (e->onBodyObject) {
          e->lastPosition = b.lastPosition;
          e->lastRotation = b.lastRotation;
        }
        e->worldTransform = tr * e->localInBody;
        SetWorldPose(*e);
        if (e->object) {
          e->object->setWorldTransform(e->worldTransform);
          e->object->setInterpolationWorldTransform(e->worldTransform);
        }
      }
    }
  }

  // -------------------------------------------------------------- triggers

  // The colliders behind a simulation object: itself, or a body's solid parts.
  static std::span<ColliderEntry* const> SideOf(const btCollisionObject* o, ColliderEntry*& single) {
    if (o->getUserIndex() == USER_COLLIDER) {
      single = static_cast<ColliderEntry*>(o->getUserPointer());
      return {&single, 1};
    }
    auto* b = static_cast<BodyEntry*>(o->getUserPointer());
    return {b->parts.data(), b->parts.size()};
  }

  void FindTriggerPairs() {
    found.clear();
    btBroadphasePairArray& array = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i) {
      auto* o0 = static_cast<const btCollisionObject*>(array[i].m_pProxy0->m_clientObject);
      auto* o1 = static_cast<const btCollisionObject*>(array[i].m_pProxy1->m_clientObject);
      if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) continue;
      ColliderEntry *single0 = nullptr, *single1 = nullptr;
      for (ColliderEntry* p : SideOf(o0, single0))
        for (ColliderEntry* q : SideOf(o1, single1)) {
          ColliderEntry& a = *p;
          ColliderEntry& b = *q;
          if (!TriggerPairAllowed(a, b) || !AabbOverlap(a.aabbMin, a.aabbMax, b.aabbMin, b.aabbMax)) continue;
          if (!ShapesOverlap(a.btShape.get(), a.worldTransform, b.btShape.get(), b.worldTransform)) continue;
          TriggerPair pair;
          bool aFirst = a.id < b.id;
          pair.a = aFirst ? a.id : b.id;
          pair.b = aFirst ? b.id : a.id;
          pair.ea = aFirst ? &a : &b;
          pair.eb = aFirst ? &b : &a;
          found.push_back(pair);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }

  static Ref<GameObject> BodyObjectOf(const ColliderEntry& e) {
    if (!e.body || e.onBodyObject) return {};
    return Ref<GameObject>(&e.body->rb->gameObject());
  }

  static TriggerEvent MakeEvent(const TriggerPair& p, bool enter) {
    TriggerEvent ev;
    ev.a = p.a;
    ev.b = p.b;
    ev.colliderA = p.ea->collider;
    ev.colliderB = p.eb->collider;
    ev.bodyObjectA = BodyObjectOf(*p.ea);
    ev.bodyObjectB = BodyObjectOf(*p.eb);
    ev.enter = enter;
    if (!enter) {
      ev.toA = p.announcedA;
      ev.toB = p.announcedB;
    }
    return ev;
  }

  void UpdateTriggers() {
    FindTriggerPairs();
    events.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs.size() || j < found.size()) {
      if (j == found.size() || (i < pairs.size() && pairs[i] < found[j])) {
        if (pairs[i].announcedA || pairs[i].announcedB) events.push_back(MakeEvent(pairs[i], false));
        ++i;
      } else if (i == pairs.size() || found[j] < pairs[i]) {
        events.push_back(MakeEvent(found[j], true));
        ++j;
      } else {
        found[j].announcedA = pairs[i].announcedA;
        found[j].announcedB = pairs[i].announcedB;
        ++i;
        ++j;
      }
    }
    pairs.swap(found);
    if (events.empty()) return;
    // Callbacks may switch colliders off (which edits `pairs`) or destroy
    // objects, so each event is checked again just before it is delivered.
    for (const TriggerEvent& ev : events)
      if (!ev.enter) {
        if (ev.toA) Notify(ev.colliderA, ev.bodyObjectA, ev.colliderB, false);
        if (ev.toB) Notify(ev.colliderB, ev.bodyObjectB, ev.colliderA, false);
      }
    for (const TriggerEvent& ev : events)
      if (ev.enter) {
        if (TriggerPair* p = FindPair(ev.a, ev.b)) {
          p->announcedA = true;
          Notify(ev.colliderA, ev.bodyObjectA, ev.colliderB, true);
        }
        if (TriggerPair* p = FindPair(ev.a, ev.b)) {
          p->announcedB = true;
          Notify(ev.colliderB, ev.bodyObjectB, ev.colliderA, true);
        }
      }
    events.clear();
  }

  TriggerPair* FindPair(std::uint64_t a, std::uint64_t b) {
    TriggerPair key;
    key.a = a;
    key.b = b;
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key);
    return (it != pairs.end() && *it == key) ? &*it : nullptr;
  }

  static void CollectListeners(GameObject* g, std::vector<Ref<Component>>& out) {
    if (!g) return;
    for (auto& c : g->components())
      if (dynamic_cast<TriggerListener*>(c.get())) out.emplace_back(c.get());
  }

  static void Notify(const Ref<Collider>& self, const Ref<GameObject>& bodyObject, const Ref<Collider>& other,
                     bool enter) {
    Collider* s = self.get();
    if (!s || !other) return;
    std::vector<Ref<Component>> listeners;
    CollectListeners(&s->gameObject(), listeners);
    CollectListeners(bodyObject.get(), listeners);
    for (auto& ref : listeners) {
      Component* c = ref.get();
      Collider* o = other.get();
      if (!c || !o || !c->isActiveAndEnabled()) continue;
      auto* listener = dynamic_cast<TriggerListener*>(c);
      if (!listener) continue;
      try {
        if (enter)
          listener->OnTriggerEnter(*o);
        else
          listener->OnTriggerExit(*o);
      } catch (const std::exception& ex) {
        Debug::LogError(Format("{0} of '{1}' failed: {2}", enter ? "OnTriggerEnter" : "OnTriggerExit", c->name(),
                               ex.what()));
      } catch (...) {
        Debug::LogError(Format("{0} of '{1}' failed", enter ? "OnTriggerEnter" : "OnTriggerExit", c->name()));
      }
    }
  }

  // Drops the pairs of a collider leaving the world, returning the exits due.
  std::vector<TriggerEvent> TakePairsOf(ColliderEntry& e, bool callbacks, bool ownSide) {
    std::vector<TriggerEvent> exits;
    for (const TriggerPair& p : pairs)
      if (callbacks && (p.ea == &e || p.eb == &e)) {
        TriggerEvent ev = MakeEvent(p, false);
        if (!ownSide) (p.ea == &e ? ev.toA : ev.toB) = false;
        if (ev.toA || ev.toB) exits.push_back(std::move(ev));
      }
    std::erase_if(pairs, [&](const TriggerPair& p) { return p.ea == &e || p.eb == &e; });
    return exits;
  }

  // --------------------------------------------------------------- queries

  bool Accepts(const ColliderEntry& e, int layerMask, bool hitTriggers) const {
    if (e.geometry.kind == ColliderGeometry::Kind::None) return false;
    if (!hitTriggers && e.collider->isTrigger) return false;
    return MaskHas(layerMask, e.collider->gameObject().layer);
  }

  bool HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && owner.queriesHitTriggers);
  }

  bool SphereTouches(const ColliderEntry& e, Vector3 center, float radius) const {
    if (!SphereHitsAabb(center, radius, e.aabbMin, e.aabbMax)) return false;
    if (e.geometry.kind == ColliderGeometry::Kind::Hull) {
      btSphereShape sphere(std::max(radius, 0.0f));
      btTransform at(btQuaternion::getIdentity(), ToBt(center));
      return ShapesOverlap(&sphere, at, e.btShape.get(), e.worldTransform);
    }
    return SqrMagnitude(e.geometry.ClosestPoint(center) - center) <= radius * radius;
  }

  Vector3 ClosestPointOn(const ColliderEntry& e, Vector3 point) const {
    if (e.geometry.kind != ColliderGeometry::Kind::Hull) return e.geometry.ClosestPoint(point);
    btSphereShape dot(0);
    btTransform at(btQuaternion::getIdentity(), ToBt(point));
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(&dot, at, e.btShape.get(), e.worldTransform, Guess(at, e.worldTransform), r))
      return point;
    float margin = e.btShape->getMargin();
    if (r.distance <= margin) return point;
    return FromBt(r.witnesses[1] + r.normal * margin);
  }

  // ------------------------------------------------------------- controller

  CollisionFlags Move(CharacterController& cc, Vector3 motion) {
    ColliderEntry& e = *cc.entry_;
    SyncCollider(e);
    Transform& t = cc.transform();
    if (!e.btShape) {
      t.SetPosition(t.position() + motion);
      SyncCollider(e);
      return CollisionFlags::None;
    }
    const float radius = e.geometry.radius;
    const float length = Magnitude(motion);
    const float maxStep = std::max(radius * 0.5f, 1e-3f);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / maxStep)), 1, CONTROLLER_MAX_SUBSTEPS);
    const btVector3 stepMotion = ToBt(motion / static_cast<float>(steps));
    const float ground = std::cos(Deg2Rad(Clamp(cc.slopeLimit, 0.0f, 90.0f)));
    const btVector3 start = e.worldTransform.getOrigin();
    btTransform tr = e.worldTransform;
    CollisionFlags flags = CollisionFlags::None;
    btVector3 mn, mx;
    for (int s = 0; s < steps; ++s) {
      tr.getOrigin() += stepMotion;
      for (int iteration = 0; iteration < CONTROLLER_ITERATIONS; ++iteration) {
        bool pushed = false;
        e.btShape->getAabb(tr, mn, mx);
        for (auto& op : colliders) {
          ColliderEntry& o = *op;
          if (&o == &e || !o.placed || !o.btShape || o.trigger) continue;
          if (o.body && !o.body->kinematic) continue;
          if (!LayersCollide(e.layer, o.layer)) continue;
          if (!AabbOverlap(mn, mx, o.aabbMin, o.aabbMax)) continue;
          if (o.collider->transform().IsChildOf(t)) continue;
          float depth;
          btVector3 normal;
          if (!Penetration(e.btShape.get(), tr, o.btShape.get(), o.worldTransform, depth, normal)) continue;
          tr.getOrigin() += normal * (depth + CONTROLLER_SKIN);
          e.btShape->getAabb(tr, mn, mx);
          pushed = true;
          if (normal.y() >= ground)
            flags = flags | CollisionFlags::Below;
          else if (normal.y() <= -ground)
            flags = flags | CollisionFlags::Above;
          else
            flags = flags | CollisionFlags::Sides;
        }
        if (!pushed) break;
      }
    }
    t.SetPosition(t.position() + FromBt(tr.getOrigin() - start));
    SyncCollider(e);
    return flags;
  }
};

// ------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) { currentWorld = this; }

PhysicsWorld::~PhysicsWorld() {
  impl_.reset();
  if (currentWorld == this) currentWorld = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
  if (currentWorld) return *currentWorld;
  return Engine::Current().Module<PhysicsWorld>();
}

float PhysicsWorld::ClampMass(float mass) { return std::isfinite(mass) ? std::max(mass, MIN_MASS) : 1.0f; }

void PhysicsWorld::OnFixedStep() {
  impl_->SyncAll();
  impl_->ApplyForces();
  const double start = measureLibrary ? ThreadCpuSeconds() : 0;
  impl_->world.stepSimulation(static_cast<btScalar>(Engine::FIXED_STEP), 0,
                              static_cast<btScalar>(Engine::FIXED_STEP));
  if (measureLibrary) librarySeconds_ += ThreadCpuSeconds() - start;
  impl_->WriteBack();
  impl_->UpdateTriggers();
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::Prepare() const {
  if (autoSyncTransforms)
    impl_->SyncAll();
  else
    impl_->SyncFresh();
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  auto& m = impl_->layerMasks;
  std::uint32_t a = LayerBit(layer1), b = LayerBit(layer2);
  if (ignore) {
    m[LayerIndex(layer1)] &= ~b;
    m[LayerIndex(layer2)] &= ~a;
  } else {
    m[LayerIndex(layer1)] |= b;
    m[LayerIndex(layer2)] |= a;
  }
  impl_->layersChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const { return !LayersCollide(layer1, layer2); }

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const { return impl_->LayersCollide(layer1, layer2); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::triggerPairCount() const { return impl_->pairs.size(); }

// ------------------------------------------------------------------ queries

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
  for (auto& ep : impl_->colliders) {
    const ColliderEntry& e = *ep;
    if (!impl_->Accepts(e, layerMask, triggers)) continue;
    if (!RayHitsAabb(origin, dir, bestDistance, e.aabbMin, e.aabbMax)) continue;
    float t;
    Vector3 n;
    if (!e.geometry.Raycast(origin, dir, bestDistance, t, n)) continue;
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
  bool triggers = impl_->HitsTriggers(q);
  for (auto& ep : impl_->colliders) {
    const ColliderEntry& e = *ep;
    if (!impl_->Accepts(e, layerMask, triggers)) continue;
    if (!RayHitsAabb(origin, dir, maxDistance, e.aabbMin, e.aabbMax)) continue;
    float t;
    Vector3 n;
    if (!e.geometry.Raycast(origin, dir, maxDistance, t, n)) continue;
    out.push_back(RaycastHit{e.collider, origin + dir * t, n, t});
  }
  // Stable: equal distances stay in creation order.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q,
                                std::span<Collider*> out, std::vector<Collider*>* all) {
  Prepare();
  if (!(radius >= 0)) return 0;
  bool triggers = impl_->HitsTriggers(q);
  std::size_t count = 0;
  for (auto& ep : impl_->colliders) {
    const ColliderEntry& e = *ep;
    if (!impl_->Accepts(e, layerMask, triggers) || !impl_->SphereTouches(e, center, radius)) continue;
    if (all) {
      all->push_back(e.collider);
    } else {
      if (count == out.size()) break;
      out[count] = e.collider;
    }
    ++count;
  }
  return static_cast<int>(count);
}

// ------------------------------------------------------------ for components

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.entry_) return;
  auto entry = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *entry;
  e.collider = &collider;
  e.id = collider.GetInstanceID();
  e.character = dynamic_cast<CharacterController*>(&collider) != nullptr;
  collider.DescribeShape(e.shape);
  Transform& t = collider.transform();
  e.scale = t.lossyScale();
  e.lastPosition = t.position();
  e.lastRotation = t.rotation();
  impl_->BuildShape(e);
  impl_->PlaceShape(e, e.lastPosition, e.lastRotation);
  auto& list = impl_->colliders;
  list.insert(LowerById(list, e.id), std::move(entry));
  collider.entry_ = &e;
  collider.world_ = this;
  impl_->Place(e);
  impl_->fresh.push_back(&e);
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool callbacks) {
  ColliderEntry* e = collider.entry_;
  if (!e) return;
  // Its own object hears of the exits only when the collider alone goes.
  bool ownSide = callbacks && collider.gameObject().activeInHierarchy() && !collider.gameObject().destroyRequested();
  std::vector<TriggerEvent> exits = impl_->TakePairsOf(*e, callbacks, ownSide);
  impl_->Unplace(*e);
  std::erase(impl_->pending, e);
  std::erase(impl_->fresh, e);
  auto& list = impl_->colliders;
  auto it = LowerById(list, e->id);
  if (it != list.end() && it->get() == e) list.erase(it);
  collider.entry_ = nullptr;
  collider.world_ = nullptr;
  if (!callbacks) return;
  for (const TriggerEvent& ev : exits) {
    if (ev.toA) Impl::Notify(ev.colliderA, ev.bodyObjectA, ev.colliderB, false);
    if (ev.toB) Impl::Notify(ev.colliderB, ev.bodyObjectB, ev.colliderA, false);
  }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.entry_) return;
  auto entry = std::make_unique<BodyEntry>();
  BodyEntry& b = *entry;
  b.rb = &rb;
  b.id = rb.GetInstanceID();
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(0.1f, 0.1f, 0.1f));
  info.m_friction = FRICTION;
  info.m_restitution = 0;
  info.m_linearSleepingThreshold = 0.1f;
  info.m_angularSleepingThreshold = 0.1f;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(USER_BODY);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  Transform& t = rb.transform();
  b.lastPosition = t.position();
  b.lastRotation = t.rotation();
  btTransform tr(ToBt(b.lastRotation), ToBt(b.lastPosition));
  b.body->setWorldTransform(tr);
  b.body->setInterpolationWorldTransform(tr);
  impl_->ApplyProperties(b, true);
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  impl_->world.addRigidBody(b.body.get(), -1, -1);
  auto& list = impl_->bodies;
  list.insert(LowerById(list, b.id), std::move(entry));
  rb.entry_ = &b;
  rb.world_ = this;
  // Colliders already in the world below this body now move with it.
  for (Collider* c : rb.GetComponentsInChildren<Collider>(false)) {
    ColliderEntry* e = c->entry_;
    if (!e || e->character || e->body == &b) continue;
    if (impl_->FindBody(*c) != &b) continue;
    if (e->placed) impl_->Unplace(*e);
    impl_->Place(*e);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool callbacks) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  rb.velocity_ = FromBt(b->body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  impl_->world.removeRigidBody(b->body.get());
  // The colliders find a new home later: from a destructor the hierarchy may
  // be half gone.
  for (ColliderEntry* e : b->colliders) {
    if (e->object) {
      impl_->world.removeCollisionObject(e->object.get());
      e->object.reset();
    }
    e->body = nullptr;
    e->childIndex = -1;
    e->placed = false;
    impl_->pending.push_back(e);
  }
  b->colliders.clear();
  b->parts.clear();
  auto& list = impl_->bodies;
  auto it = LowerById(list, b->id);
  if (it != list.end() && it->get() == b) list.erase(it);
  rb.entry_ = nullptr;
  rb.world_ = nullptr;
  if (callbacks) impl_->ResolvePending();
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
  ColliderEntry* e = collider.entry_;
  return e && e->body ? e->body->rb : nullptr;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& collider) const {
  Prepare();
  ColliderEntry* e = collider.entry_;
  Bounds out;
  if (e) out.SetMinMax(FromBt(e->aabbMin), FromBt(e->aabbMax));
  return out;
}

Vector3 PhysicsWorld::ClosestPoint(const Collider& collider, Vector3 position) const {
  Prepare();
  ColliderEntry* e = collider.entry_;
  return e ? impl_->ClosestPointOn(*e, position) : position;
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const {
  BodyEntry* b = rb.entry_;
  if (!b) return angular ? rb.angularVelocity_ : rb.velocity_;
  return FromBt(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, Vector3 value, bool angular) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  if (b->kinematic) {
    (angular ? b->hasSetAngularVelocity : b->hasSetVelocity) = true;
    (angular ? b->setAngularVelocity : b->setVelocity) = value;
  }
  if (angular)
    b->body->setAngularVelocity(ToBt(value));
  else
    b->body->setLinearVelocity(ToBt(value));
  if (value != Vector3Zero()) b->body->activate(true);
}

void PhysicsWorld::SetBodySleeping(Rigidbody& rb, bool sleeping) {
  BodyEntry* b = rb.entry_;
  if (!b || b->kinematic) return;
  if (sleeping) {
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
  } else {
    b->body->activate(true);
  }
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
  BodyEntry* b = rb.entry_;
  return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& controller, Vector3 motion) {
  if (!controller.entry_) return CollisionFlags::None;
  Prepare();
  return impl_->Move(controller, motion);
}

}  // namespace engine
