// Triggers: pairs that started or stopped touching after a step, and their callbacks.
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

inline bool PhysicsWorld::Impl::TriggerPairAllowed(const ColliderEntry& a, const ColliderEntry& b) const {
  if (!a.trigger && !b.trigger) return false;
  if (a.body && a.body == b.body) return false;
  if (!(a.body || a.character || b.body || b.character)) return false;
  return LayersCollide(a.layer, b.layer);
}

// The colliders behind a simulation object: itself, or a body's solid parts.
std::span<ColliderEntry* const> PhysicsWorld::Impl::SideOf(const btCollisionObject* o, ColliderEntry*& single) {
  if (o->getUserIndex() == USER_COLLIDER) {
    // The span points at the caller's variable, so `single` has to outlive the loop over it.
    single = static_cast<ColliderEntry*>(o->getUserPointer());
    return {&single, 1};
  }
  auto* b = static_cast<BodyEntry*>(o->getUserPointer());
  return {b->parts.data(), b->parts.size()};
}

namespace {
// The exact test of a pair, its shapes taken in the order the broadphase
// gave them; a touch notes the room it had.
bool Touches(TriggerPair& pair) {
  const ColliderEntry& a = pair.testedAFirst ? *pair.ea : *pair.eb;
  const ColliderEntry& b = pair.testedAFirst ? *pair.eb : *pair.ea;
  pair.travelA = pair.ea->travel;
  pair.travelB = pair.eb->travel;
  pair.shapesA = pair.ea->shapeBuilds;
  pair.shapesB = pair.eb->shapeBuilds;
  return ShapesOverlap(a.btShape.get(), a.worldTransform, b.btShape.get(), b.worldTransform, &pair.room);
}

constexpr std::uint32_t NONE = ~std::uint32_t{0};
}  // namespace

// One pair of colliders the broadphase met.  A kept pair found touching again
// stays in its place in `pairs` (retested ones with their new stamps); only
// the new ones are set aside, to be sorted in.
inline void PhysicsWorld::Impl::MeetTriggerPair(ColliderEntry& a, ColliderEntry& b) {
  if (!TriggerPairAllowed(a, b) || !AabbOverlap(a.aabbMin, a.aabbMax, b.aabbMin, b.aabbMax)) return;
  const bool aFirst = a.id < b.id;
  ColliderEntry& ea = aFirst ? a : b;
  ColliderEntry& eb = aFirst ? b : a;
  // The broadphase keeps its order from step to step, so the pair found at
  // this place last time most likely is this one; a wrong hint only costs the
  // search below.
  const std::uint32_t at = foundCount;
  auto sameKey = [&](const TriggerPair& p) { return p.a == ea.id && p.b == eb.id; };
  std::size_t k = pairs.size();
  if (at < keptHint.size() && keptHint[at] < pairs.size() && sameKey(pairs[keptHint[at]])) {
    k = keptHint[at];
  } else {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair(ea.id, eb.id),
                               [](const TriggerPair& p, std::pair<std::uint64_t, std::uint64_t> key) {
                                 return p.a != key.first ? p.a < key.first : p.b < key.second;
                               });
    if (it != pairs.end() && sameKey(*it)) k = static_cast<std::size_t>(it - pairs.begin());
  }
  TriggerPair* kept = k < pairs.size() ? &pairs[k] : nullptr;
  if (kept && foundAtKept[k] != NONE) return;  // met twice: once counts
  // Touching then, and neither side has a new pose or shape since (its stamp
  // grows with each): the test would answer as it did.  Nor would it when
  // the two moved less than the room that test had.
  const bool same = kept && kept->ea == &ea && kept->eb == &eb && kept->testedAFirst == aFirst;
  const bool posed = same && (kept->stampA != ea.poseStamp || kept->stampB != eb.poseStamp);
  if (posed && kept->SurelyStillTouching()) {
    kept->stampA = ea.poseStamp;
    kept->stampB = eb.poseStamp;
  } else if (!same || posed) {
    TriggerPair pair;
    pair.a = ea.id;
    pair.b = eb.id;
    pair.ea = &ea;
    pair.eb = &eb;
    pair.stampA = ea.poseStamp;
    pair.stampB = eb.poseStamp;
    pair.testedAFirst = aFirst;
    if (!Touches(pair)) return;
    if (!kept) {
      foundNew.push_back({pair, at});
      ++foundCount;
      return;
    }
    pair.announcedA = kept->announcedA;
    pair.announcedB = kept->announcedB;
    *kept = pair;
  }
  foundAtKept[k] = at;
  ++foundCount;
}

void PhysicsWorld::Impl::FindTriggerPairs() {
  // Most touching pairs touched at the last step too: those keep their places,
  // so only the new ones need sorting before the two sorted runs are met.
  foundCount = 0;
  foundAtKept.assign(pairs.size(), NONE);
  foundNew.clear();
  btBroadphasePairArray& array = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i) {
    auto* o0 = static_cast<const btCollisionObject*>(array[i].m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(array[i].m_pProxy1->m_clientObject);
    if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) continue;
    if (o0->getUserIndex() == USER_COLLIDER && o1->getUserIndex() == USER_COLLIDER) {
      MeetTriggerPair(*static_cast<ColliderEntry*>(o0->getUserPointer()),
                      *static_cast<ColliderEntry*>(o1->getUserPointer()));
      continue;
    }
    ColliderEntry *single0 = nullptr, *single1 = nullptr;
    for (ColliderEntry* p : SideOf(o0, single0))
      for (ColliderEntry* q : SideOf(o1, single1)) MeetTriggerPair(*p, *q);
  }
  // The pairs that stopped or started touching are the events, exits and
  // enters each in the pairs' order (each kind is delivered in a pass of its
  // own); each pair touching notes where it went.
  events.clear();
  keptHint.assign(foundCount, NONE);
  auto exit = [&](const TriggerPair& p) {
    if (p.announcedA || p.announcedB) events.push_back(MakeEvent(p, false));
  };
  if (foundNew.empty()) {
    // Only kept pairs touch: the others leave their places.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      const std::uint32_t at = foundAtKept[k];
      if (at == NONE) {
        exit(pairs[k]);
        continue;
      }
      keptHint[at] = static_cast<std::uint32_t>(kept);
      if (kept != k) pairs[kept] = pairs[k];
      ++kept;
    }
    pairs.resize(kept);
    return;
  }
  // The two sorted runs met, each pair once.
  std::sort(foundNew.begin(), foundNew.end(), [](const NewPair& x, const NewPair& y) { return x.pair < y.pair; });
  touching.clear();
  auto take = [&](const TriggerPair& pair, std::uint32_t at, bool entered) {
    if (!touching.empty() && touching.back() == pair) return;
    keptHint[at] = static_cast<std::uint32_t>(touching.size());
    touching.push_back(pair);
    if (entered) events.push_back(MakeEvent(pair, true));
  };
  auto n = foundNew.begin();
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const std::uint32_t at = foundAtKept[k];
    if (at == NONE) {
      exit(pairs[k]);
      continue;
    }
    for (; n != foundNew.end() && n->pair < pairs[k]; ++n) take(n->pair, n->at, true);
    take(pairs[k], at, false);
  }
  for (; n != foundNew.end(); ++n) take(n->pair, n->at, true);
  pairs.swap(touching);
}

Ref<GameObject> PhysicsWorld::Impl::BodyObjectOf(const ColliderEntry& e) {
  // Empty when the collider sits on the body's own object, or Notify would gather the same
  // listeners twice.
  if (!e.body || e.onBodyObject) return {};
  return Ref<GameObject>(&e.body->rb->gameObject());
}

TriggerEvent PhysicsWorld::Impl::MakeEvent(const TriggerPair& p, bool enter) {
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

void PhysicsWorld::Impl::UpdateTriggers() {
  ++triggerSearch;
  FindTriggerPairs();
  for (const TriggerPair& p : pairs)
    if (p.room.reach > 0) p.ea->followedFor = p.eb->followedFor = triggerSearch;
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

TriggerPair* PhysicsWorld::Impl::FindPair(std::uint64_t a, std::uint64_t b) {
  TriggerPair key;
  key.a = a;
  key.b = b;
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key);
  // lower_bound may stop at the next larger pair, hence the equality test. The pointer holds only
  // until `pairs` is edited.
  return (it != pairs.end() && *it == key) ? &*it : nullptr;
}

void PhysicsWorld::Impl::CollectListeners(GameObject* g, std::vector<Ref<Component>>& out) {
  if (!g) return;
  for (auto& c : g->components())
    if (detail::ComponentCast<TriggerListener>(c.get())) out.emplace_back(c.get());
}

void PhysicsWorld::Impl::Notify(const Ref<Collider>& self, const Ref<GameObject>& bodyObject, const Ref<Collider>& other, bool enter) {
  Collider* s = self.get();
  if (!s || !other) return;
  std::vector<Ref<Component>> listeners;
  CollectListeners(&s->gameObject(), listeners);
  CollectListeners(bodyObject.get(), listeners);
  for (auto& ref : listeners) {
    Component* c = ref.get();
    Collider* o = other.get();
    if (!c || !o || !c->isActiveAndEnabled()) continue;
    auto* listener = detail::ComponentCast<TriggerListener>(c);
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
std::vector<TriggerEvent> PhysicsWorld::Impl::TakePairsOf(ColliderEntry& e, bool callbacks, bool ownSide) {
  std::vector<TriggerEvent> exits;
  for (const TriggerPair& p : pairs)
    if (callbacks && (p.ea == &e || p.eb == &e)) {
      TriggerEvent ev = MakeEvent(p, false);
      // Silences the leaving collider's side only: if it is `ea` and both sides were announced,
      // toA is cleared and toB still goes out.
      if (!ownSide) (p.ea == &e ? ev.toA : ev.toB) = false;
      if (ev.toA || ev.toB) exits.push_back(std::move(ev));
    }
  // Runs even without callbacks, because RemoveCollider destroys the entry afterwards and no pair
  // may keep pointing at it. Erasing keeps the rest in order.
  std::erase_if(pairs, [&](const TriggerPair& p) { return p.ea == &e || p.eb == &e; });
  return exits;
}
}  // namespace engine
