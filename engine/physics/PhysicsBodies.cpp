// Rigid bodies: compounds, mass, damping, forces and the poses written back.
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

// Refills the compound from the attached colliders. Triggers and colliders without a shape are
// left out with childIndex -1; for the rest, childIndex is the place in both the compound and
// parts. Mass and detection come after setCollisionShape, since one reads parts and the other the
// shape just set.
void PhysicsWorld::Impl::RebuildCompound(BodyEntry& b) {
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

// Compares |w| with 1 because q and -q are the same rotation. The limits let through an offset
// under 1e-6 and a turn under about 0.16 degrees.
bool PhysicsWorld::Impl::IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().getW()) - 1) < 1e-6f;
}

// Moments of inertia about the body's origin, along its own axes, with mass shared out by volume.
// Without parts it returns a small nonzero value, because Bullet takes a zero moment as no
// rotation about that axis.
btVector3 PhysicsWorld::Impl::Inertia(const BodyEntry& b, float mass) const {
  if (b.parts.empty()) return btVector3(1, 1, 1) * (0.1f * mass);
  float total = 0;
  // The floor keeps total above zero. ShapeVolume returns 0 for hulls, so a body with one hull
  // gets 1e-9 / 1e-9 and that hull carries the whole mass.
  for (const ColliderEntry* e : b.parts) total += std::max(ShapeVolume(e->shapeGeometry), 1e-9f);
  btVector3 inertia(0, 0, 0);
  for (const ColliderEntry* e : b.parts) {
    float m = mass * std::max(ShapeVolume(e->shapeGeometry), 1e-9f) / total;
    btVector3 own;
    e->btShape->calculateLocalInertia(m, own);
    const btMatrix3x3& r = e->localInBody.getBasis();
    const btVector3& d = e->localInBody.getOrigin();
    for (int axis = 0; axis < 3; ++axis) {
      float turned = 0;
      // Turns the part's own moments into the body's axes. A quarter turn about z makes (1, 2, 3)
      // into (2, 1, 3).
      for (int k = 0; k < 3; ++k) turned += r[axis][k] * r[axis][k] * own[k];
      // Parallel axis theorem: a part of mass 1 at (1,0,0) adds nothing about x and 1 about each
      // of y and z.
      inertia[axis] += turned + m * (d.length2() - d[axis] * d[axis]);
    }
  }
  return inertia;
}

void PhysicsWorld::Impl::UpdateMassProps(BodyEntry& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic)
    body.setMassProps(0, btVector3(0, 0, 0));
  else
    body.setMassProps(b.mass, Inertia(b, b.mass));
  // setMassProps marks a massless body static; kinematic bodies must not be.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // setMassProps changes only the local inertia; the world-space tensor has to be derived from it
  // again.
  body.updateInertiaTensor();
  body.setGravity(b.useGravity && !b.kinematic ? ToBt(b.gravity) : btVector3(0, 0, 0));
}

// Zero switches Bullet's continuous detection off. Otherwise a body sweeps once it moves farther
// in a step than its smallest half extent: a 2 x 1 x 4 box gives a threshold of 0.5 and a swept
// sphere of 0.45. The box is measured unrotated, so the body's current turn does not matter.
void PhysicsWorld::Impl::UpdateDetection(BodyEntry& b) {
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

// Hands over only what differs from the values last given to the simulation. AddBody passes force
// to set everything once, before the body is in the simulation, which is why the forced path does
// not re-add it.
void PhysicsWorld::Impl::ApplyProperties(BodyEntry& b, bool force) {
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
        // A kinematic body must not fall asleep. The forced call matters in both directions,
        // because plain setActivationState does not replace DISABLE_DEACTIVATION.
        body.forceActivationState(DISABLE_DEACTIVATION);
        // Bullet derives a kinematic body's velocity from the change between these two transforms,
        // so making them equal starts it at rest.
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
      // A remembered velocity serves one switch of mode only.
      b.hasSetVelocity = b.hasSetAngularVelocity = false;
      if (!force) ReaddBody(b);  // the pair filter asks again
    }
  }
  if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    // Bullet scales velocity by (1 - damping)^dt each step, and DampingFor picks the damping that
    // makes this 1 / (1 + drag * dt). Zero drag gives zero damping.
    body.setDamping(DampingFor(b.drag), DampingFor(b.angularDrag));
  }
  if (force || rb.collisionDetectionMode != b.detection) {
    b.detection = rb.collisionDetectionMode;
    UpdateDetection(b);
  }
  if (force || rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    // Despite its name this returns 0 for a frozen axis and 1 for a free one, as Bullet multiplies
    // motion on each axis by the factor.
    auto frozen = [&](RigidbodyConstraints f) { return (b.constraints & f) == f ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(frozen(RigidbodyConstraints::FreezePositionX),
                                   frozen(RigidbodyConstraints::FreezePositionY),
                                   frozen(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(frozen(RigidbodyConstraints::FreezeRotationX),
                                    frozen(RigidbodyConstraints::FreezeRotationY),
                                    frozen(RigidbodyConstraints::FreezeRotationZ)));
  }
}

// Passes on the impulses and forces gathered on each Rigidbody. An impulse changes the velocity at
// once, while a force acts over the coming step.
void PhysicsWorld::Impl::ApplyForces() {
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
      // A sleeping body is not moved by the simulation, so a push has to wake it.
      if (push) b.body->activate(true);
    }
    // Cleared for kinematic bodies too, so pushes they ignored do not all arrive when they are let
    // go.
    rb.pendingImpulse_ = rb.pendingForce_ = Vector3Zero();
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (b.kinematic || !b.body->isActive()) continue;
    const btTransform& tr = b.body->getWorldTransform();
    Transform& t = b.rb->transform();
    t.SetPosition(FromBt(tr.getOrigin()));
    t.SetRotation(FromBt(tr.getRotation()));
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    b.revision = t.revision();
    for (ColliderEntry* e : b.colliders) {
      if (e->onBodyObject) {
        e->Remember(b.lastPosition, b.lastRotation, e->scale);
        e->revision = b.revision;
      }
      SetWorldPose(*e, tr * e->localInBody);
      if (e->object) {
        e->object->setWorldTransform(e->worldTransform);
        e->object->setInterpolationWorldTransform(e->worldTransform);
        PushBox(*e);
      }
    }
    world.updateSingleAabb(b.body.get());
  }
}

// Does nothing for a body already in the world. The null motion state means poses are exchanged
// directly, here and in WriteBack, and the mass and inertia given to the constructor are replaced
// by ApplyProperties.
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
  // Without this flag addRigidBody would overwrite the body's gravity with the world's, undoing
  // useGravity = false.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  Transform& t = rb.transform();
  b.lastPosition = t.position();
  b.lastRotation = t.rotation();
  btTransform tr(ToBt(b.lastRotation), ToBt(b.lastPosition));
  b.body->setWorldTransform(tr);
  b.body->setInterpolationWorldTransform(tr);
  impl_->ApplyProperties(b, true);
  // Takes up the velocities that RemoveBody leaves in these fields.
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  impl_->world.addRigidBody(b.body.get(), -1, -1);
  auto& list = impl_->bodies;
  // Keeps the list sorted by id, which LowerById needs. Moving the unique_ptr does not move the
  // BodyEntry, so b and the user pointer stay valid.
  list.insert(LowerById(list, b.id), std::move(entry));
  rb.entry_ = &b;
  rb.world_ = this;
  // Colliders already in the world below this body now move with it.
  for (Collider* c : rb.GetComponentsInChildren<Collider>(false)) {
    ColliderEntry* e = c->entry_;
    if (!e || e->character || e->body == &b) continue;
    // A collider may belong to another body nearer to it, so being below this one is not enough.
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
  // When the body's object goes, its colliders (on it or below it) go with
  // it: they are not placed on their own only to be taken out again.
  GameObject& g = rb.gameObject();
  if (callbacks && g.activeInHierarchy() && !g.destroyRequested()) impl_->ResolvePending();
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
  ColliderEntry* e = collider.entry_;
  return e && e->body ? e->body->rb : nullptr;
}

// Outside the world the answer comes from the fields where RemoveBody saved the velocities.
Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const {
  BodyEntry* b = rb.entry_;
  if (!b) return angular ? rb.angularVelocity_ : rb.velocity_;
  return FromBt(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

// Without an entry this does nothing. On a kinematic body the value is also remembered, for
// ApplyProperties to use when the body is let go.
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
  // Setting zero leaves a sleeping body asleep.
  if (value != Vector3Zero()) b->body->activate(true);
}

// Velocities are cleared first, so a body woken later does not resume its old motion. Kinematic
// bodies are skipped, as they are kept from sleeping.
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

// A body outside the world counts as not sleeping.
bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
  BodyEntry* b = rb.entry_;
  return b && b->body->getActivationState() == ISLAND_SLEEPING;
}
}  // namespace engine
