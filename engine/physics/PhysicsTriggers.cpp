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
    single = static_cast<ColliderEntry*>(o->getUserPointer());
    return {&single, 1};
  }
  auto* b = static_cast<BodyEntry*>(o->getUserPointer());
  return {b->parts.data(), b->parts.size()};
}

namespace {
// The exact test of a pair, its shapes taken in the order the broadphase gave them.
bool Touches(const TriggerPair& pair) {
  const ColliderEntry& a = pair.testedAFirst ? *pair.ea : *pair.eb;
  const ColliderEntry& b = pair.testedAFirst ? *pair.eb : *pair.ea;
  return ShapesOverlap(a.btShape.get(), a.worldTransform, b.btShape.get(), b.worldTransform);
}
}  // namespace

void PhysicsWorld::Impl::FindTriggerPairs() {
  // Most touching pairs touched at the last step too: each of those takes the
  // place of its kept pair, so only the new ones need sorting before the two
  // sorted runs are met.
  constexpr std::uint32_t NONE = ~std::uint32_t{0};
  found.clear();
  foundAtKept.assign(pairs.size(), NONE);
  foundNew.clear();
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
        TriggerPair pair;
        bool aFirst = a.id < b.id;
        pair.a = aFirst ? a.id : b.id;
        pair.b = aFirst ? b.id : a.id;
        pair.ea = aFirst ? &a : &b;
        pair.eb = aFirst ? &b : &a;
        pair.stampA = pair.ea->poseStamp;
        pair.stampB = pair.eb->poseStamp;
        pair.testedAFirst = aFirst;
        // The broadphase keeps its order from step to step, so the pair found
        // at this place last time most likely is this one; a wrong hint only
        // costs the search below.
        const auto at = static_cast<std::uint32_t>(found.size());
        auto kept = pairs.end();
        if (at < keptHint.size() && keptHint[at] < pairs.size() && pairs[keptHint[at]] == pair)
          kept = pairs.begin() + keptHint[at];
        else
          kept = std::lower_bound(pairs.begin(), pairs.end(), pair);
        const bool wasTouching = kept != pairs.end() && *kept == pair;
        // Touching then, and neither moved nor changed shape since: the test
        // would answer as it did.  One that moved since the last search has a
        // stamp no kept pair holds.
        const bool moved = pair.ea->posedBeforeSearch == triggerSearch || pair.eb->posedBeforeSearch == triggerSearch;
        const bool asBefore = wasTouching && !moved && kept->ea == pair.ea && kept->eb == pair.eb &&
                              kept->stampA == pair.stampA && kept->stampB == pair.stampB &&
                              kept->testedAFirst == pair.testedAFirst;
        if (!asBefore && !Touches(pair)) continue;
        std::uint32_t* slot = wasTouching ? &foundAtKept[static_cast<std::size_t>(kept - pairs.begin())] : nullptr;
        if (slot && *slot == NONE)
          *slot = at;
        else
          foundNew.push_back(at);
        found.push_back(pair);
      }
  }
  std::sort(foundNew.begin(), foundNew.end(), [&](std::uint32_t x, std::uint32_t y) { return found[x] < found[y]; });
  // The two sorted runs met, each pair once; each notes where it went.
  touching.clear();
  keptHint.assign(found.size(), NONE);
  auto take = [&](std::uint32_t at) {
    if (!touching.empty() && touching.back() == found[at]) return;
    keptHint[at] = static_cast<std::uint32_t>(touching.size());
    touching.push_back(found[at]);
  };
  auto n = foundNew.begin();
  for (std::uint32_t at : foundAtKept) {
    if (at == NONE) continue;
    for (; n != foundNew.end() && found[*n] < found[at]; ++n) take(*n);
    take(at);
  }
  for (; n != foundNew.end(); ++n) take(*n);
  found.swap(touching);
  ++triggerSearch;
}

Ref<GameObject> PhysicsWorld::Impl::BodyObjectOf(const ColliderEntry& e) {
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

TriggerPair* PhysicsWorld::Impl::FindPair(std::uint64_t a, std::uint64_t b) {
  TriggerPair key;
  key.a = a;
  key.b = b;
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key);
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
      if (!ownSide) (p.ea == &e ? ev.toA : ev.toB) = false;
      if (ev.toA || ev.toB) exits.push_back(std::move(ev));
    }
  std::erase_if(pairs, [&](const TriggerPair& p) { return p.ea == &e || p.eb == &e; });
  return exits;
}
}  // namespace engine
