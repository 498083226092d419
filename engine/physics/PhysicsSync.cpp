// Sync: colliders and bodies whose transforms or fields changed reach the simulation.
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

using namespace physics_detail;

// The search starts at the collider's own object and climbs, so the nearest body wins. A Rigidbody
// without an entry is passed over and the climb goes on.
BodyEntry* PhysicsWorld::Impl::FindBody(Collider& c) const {
  for (GameObject* g = &c.gameObject(); g; g = g->parent())
    if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->entry_) return rb->entry_;
  return nullptr;
}

// On the body's own object the offset follows from the fields alone. On a child it is measured
// between two world poses, so both the body and the collider must be up to date before this runs.
void PhysicsWorld::Impl::ComputeLocalInBody(ColliderEntry& e) {
  if (e.onBodyObject) {
    e.localInBody = btTransform(btQuaternion::getIdentity(), ToBt(e.shape.center * e.scale));
  } else {
    e.localInBody = BodyTransform(*e.body).inverse() * e.worldTransform;
  }
}

// Needs a built shape and a current worldTransform. A solid collider with a body becomes part of
// that body's compound; a trigger, or a collider without a body, gets a collision object of its
// own. Characters are kept off bodies altogether.
void PhysicsWorld::Impl::Place(ColliderEntry& e) {
  Collider& c = *e.collider;
  e.trigger = c.isTrigger;
  e.layer = c.gameObject().layer;
  e.body = e.character ? nullptr : FindBody(c);
  if (BodyEntry* b = e.body) {
    e.onBodyObject = &b->rb->gameObject() == &c.gameObject();
    ComputeLocalInBody(e);
    // Keeps the body's list in id order, so its content does not depend on the order in which
    // colliders were placed.
    auto it = std::lower_bound(b->colliders.begin(), b->colliders.end(), e.id,
                               [](const ColliderEntry* p, std::uint64_t v) { return p->id < v; });
    b->colliders.insert(it, &e);
    if (!e.trigger) RebuildCompound(*b);
  }
  if (!e.body || e.trigger) CreateObject(e);
  e.placed = true;
}

// Undoes Place, going by e.trigger as it was when placed and not by the collider's present flag;
// it must therefore run before Place overwrites that field.
void PhysicsWorld::Impl::Unplace(ColliderEntry& e) {
  if (e.object) {
    // The world holds a bare pointer, so the object leaves it before being destroyed.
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

void PhysicsWorld::Impl::CreateObject(ColliderEntry& e) {
  if (!e.btShape) return;
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(e.btShape.get());
  o->setWorldTransform(e.worldTransform);
  o->setInterpolationWorldTransform(e.worldTransform);
  // Colliders on bodies and characters move without being simulated themselves, hence kinematic
  // and kept awake; the rest are static and may sleep.
  bool moving = e.body || e.character;
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->setFriction(FRICTION);
  o->setUserPointer(&e);
  o->setUserIndex(USER_COLLIDER);
  // Group and mask have all bits set, so these two arguments exclude no pair.
  world.addCollisionObject(o.get(), -1, -1);
  o->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  e.object = std::move(o);
}

// Bullet filters a pair when it forms and then keeps it. Taking the object out drops its pairs,
// and adding it again has them filtered by the present layers.
void PhysicsWorld::Impl::ReaddObject(ColliderEntry& e) {
  if (!e.object) return;
  world.removeCollisionObject(e.object.get());
  world.addCollisionObject(e.object.get(), -1, -1);
}

void PhysicsWorld::Impl::ReaddBody(BodyEntry& b) {
  world.removeRigidBody(b.body.get());
  world.addRigidBody(b.body.get(), -1, -1);
  if (!b.kinematic) b.body->activate(true);
}

void PhysicsWorld::Impl::ResolvePending() {
  if (pending.empty()) return;
  auto list = std::move(pending);
  pending.clear();
  // An entry that already has its place is skipped; placing it again would list it twice on its
  // body.
  for (ColliderEntry* e : list)
    if (!e->placed) Place(*e);
}

// The list is left as it is, so later queries bring the same colliders up to date again; SyncAll
// empties it.
void PhysicsWorld::Impl::SyncFresh() {
  for (ColliderEntry* e : fresh) {
    if (e->body) SyncBody(*e->body);  // its place on the body is measured from there
    SyncCollider(*e);
  }
}

void PhysicsWorld::Impl::SyncAll() {
  ResolvePending();
  if (layersChanged) {
    layersChanged = false;
    for (auto& e : colliders) ReaddObject(*e);
    for (auto& b : bodies) ReaddBody(*b);
  }
  for (auto& b : bodies) SyncBody(*b);
  // Each entry reads its collider, transform and object: those of the entry
  // a few places on are asked for once the entry itself has come in.
  const std::size_t n = colliders.size();
  for (std::size_t i = 0; i < n; ++i) {
    AskAhead(
        i, n, [this](std::size_t j) { Prefetch(colliders[j].get()); },
        [this](std::size_t j) {
          const ColliderEntry& ahead = *colliders[j];
          Prefetch(ahead.collider);
          ahead.transform->PrefetchPose();
          Prefetch(ahead.gameObject);
        });
    SyncCollider(*colliders[i]);
  }
  fresh.clear();
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b) {
  ApplyProperties(b, false);
  Transform& t = b.rb->transform();
  if (t.revision() == b.revision) return;
  b.revision = t.revision();
  Vector3 p = t.position();
  Quaternion q = t.rotation();
  // A new revision with the same pose, such as a move that was taken back, neither wakes nor
  // resets the body.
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
  // Queries ask the broadphase, so its box follows at once.
  world.updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::SyncChangedCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  Transform& t = c.transform();
  const bool sameShape = c.Describes(e.shape);
  const bool retriggered = c.isTrigger != e.trigger;
  const int layer = c.gameObject().layer;
  // An unchanged transform is not read again.
  const bool posed = t.revision() != e.revision;
  e.revision = t.revision();
  Vector3 p = posed ? t.position() : e.lastPosition;
  Quaternion q = posed ? t.rotation() : e.lastRotation;
  Vector3 s = posed ? t.lossyScale() : e.scale;
  bool reshaped = !sameShape || s != e.scale;
  bool moved = p != e.lastPosition || q != e.lastRotation;
  if (!reshaped && !retriggered && !moved && layer == e.layer) return;
  e.Remember(p, q, reshaped || retriggered ? s : e.scale);
  if (reshaped || retriggered) {
    Unplace(e);
    if (!sameShape) {
      e.shape = ColliderShape{};
      c.DescribeShape(e.shape);
    }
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
          world.updateSingleAabb(b->body.get());
        }
      }
    }
  }
  if (e.object) {
    e.object->setWorldTransform(e.worldTransform);
    if (e.body || e.character) e.object->setInterpolationWorldTransform(e.worldTransform);
    PushBox(e);
  }
}

void PhysicsWorld::Impl::PushBox(ColliderEntry& e) {
  // The box the collision world would make of the same shape and pose (the
  // one SetWorldPose just made), padded as it pads for contacts, without
  // asking the shape again.  Objects of our own are never rigid bodies, so
  // no swept box joins it.
  const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  const btVector3 lo = e.aabbMin - pad, hi = e.aabbMax + pad;
  btCollisionObject& o = *e.object;
  if (o.isStaticObject() || (hi - lo).length2() < btScalar(1e12)) {
    // The broadphase reads its pad from the library's global at each update.
    gDbvtMargin = OWN_BROADPHASE_MARGIN;
    broadphase.setAabb(o.getBroadphaseHandle(), lo, hi, &dispatcher);
    gDbvtMargin = BROADPHASE_MARGIN;
  } else {
    world.updateSingleAabb(&o);  // an overgrown moving object: the world decides
  }
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

// Each query calls this before it reads an entry. With automatic sync off, moved objects answer
// from their last synced pose, and only the fresh colliders are brought up to date.
void PhysicsWorld::Prepare() const {
  if (autoSyncTransforms)
    impl_->SyncAll();
  else
    impl_->SyncFresh();
}
}  // namespace engine
