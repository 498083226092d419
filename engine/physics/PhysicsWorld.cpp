#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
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

PhysicsWorld* currentWorld = nullptr;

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

// Triggers are tested after the step by the world itself; the solver only
// needs the solid pairs.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (IsTriggerObject(a) || IsTriggerObject(b)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : owner(owner) {
  filter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&NearCallback);
  world.setGravity(btVector3(0, 0, 0));  // each body gets its own
  world.setForceUpdateAllAabbs(false);
  // Contacts reach the solver in the order of the objects' creation, not in
  // the order the broadphase's tree happened to find them, so how the tree is
  // shaped never changes a result.  That leaves the boxes free to be padded
  // wider than the library's 5 cm: a walking fighter's capsule then stays
  // inside its box for several steps instead of re-seating it in the tree at
  // nearly every step.
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  gDbvtMargin = BROADPHASE_MARGIN;
  gDeactivationTime = SLEEP_DELAY;
  layerMasks.fill(~std::uint32_t{0});
}

PhysicsWorld::Impl::~Impl() {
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

bool PhysicsWorld::Impl::LayerBitsCollide(std::uint32_t a, std::uint32_t b) const {
  for (; a != 0; a &= a - 1)
    if (layerMasks[static_cast<unsigned>(std::countr_zero(a))] & b) return true;
  return false;
}

// Asked for every pair of boxes the broadphase finds touching, so the
// cheapest refusals come first (most are two resting or static objects).
bool PhysicsWorld::Impl::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  ObjectInfo ia = InfoOf(a), ib = InfoOf(b);
  if (!ia.moving && !ib.moving) return false;
  if (!ia.trigger && !ib.trigger && !ia.dynamic && !ib.dynamic) return false;
  if (ia.body && ia.body == ib.body) return false;
  return LayerBitsCollide(ia.layers, ib.layers);
}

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

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.entry_) return;
  auto entry = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *entry;
  e.collider = &collider;
  e.transform = &collider.transform();
  e.gameObject = &collider.gameObject();
  e.id = collider.GetInstanceID();
  e.character = dynamic_cast<CharacterController*>(&collider) != nullptr;
  collider.DescribeShape(e.shape);
  Transform& t = collider.transform();
  e.Remember(t.position(), t.rotation(), t.lossyScale());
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
}  // namespace engine
