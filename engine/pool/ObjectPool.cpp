/*
 * Lends out template copies by pool name instead of building one for each use. A take runs
 * Acquire, which leaves a living free copy on top of the pool's free stack, then Activate, which
 * pops that slot, places the copy and switches it on. Release pushes the slot back and switches
 * the copy off. `byId_` leads from a copy's instance ID to its pool and slot, so it has to change
 * together with the entries. Switching a copy on or off can run game callbacks, so the bookkeeping
 * is finished before that.
 */
#include "engine/pool/ObjectPool.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/resources/Templates.h"

namespace engine {

ObjectPool* ObjectPool::Instance(std::string_view action) {
  Engine* e = Engine::TryCurrent();
  if (!e) {
    Debug::LogError(Format("Cannot {0} a pool: no engine is running", action));
    return nullptr;
  }
  return &e->Module<ObjectPool>();
}

// True only while the scene marked at unload is still the active one. Once another scene becomes
// active, pools can be made again, even before the end of the frame clears the mark.
bool ObjectPool::TearingDown() const {
  return unloadingScene_ && unloadingScene_ == &Engine::Current().activeScene();
}

void ObjectPool::OnSceneUnload() {
  // The objects go with the scene right after this; their handles read null.
  pools_.clear();
  // The locations hold raw pointers to the pools just freed.
  byId_.clear();
  unloadingScene_ = &Engine::Current().activeScene();
}

ObjectPool::Pool* ObjectPool::FindPool(std::string_view name) {
  auto it = pools_.find(name);
  return it == pools_.end() ? nullptr : it->second.get();
}

bool ObjectPool::CreatePool(std::string poolName, std::string templateName, int prewarm) {
  ObjectPool* self = Instance("create");
  if (!self) return false;
  if (self->TearingDown()) {
    Debug::LogWarning(Format("Pool '{0}' not created: its scene is being unloaded", poolName));
    return false;
  }
  if (!Templates::Has(templateName)) {
    Debug::LogError(Format("Pool '{0}' not created: no template named '{1}'", poolName, templateName));
    return false;
  }
  Pool* pool = self->FindPool(poolName);
  if (pool && pool->templateName != templateName) {
    Debug::LogError(Format("Pool '{0}' already holds '{1}'; not changed to '{2}'", poolName, pool->templateName,
                           templateName));
    return false;
  }
  if (!pool) {
    auto made = std::make_unique<Pool>();
    made->name = poolName;
    made->templateName = std::move(templateName);
    pool = made.get();
    self->pools_.emplace(std::move(poolName), std::move(made));
  }
  // Only free copies count towards `prewarm`: with 2 free and a prewarm of 5, three more are
  // built. If a build fails, the copies made so far stay in the pool.
  for (int free = FreeCount(*pool); free < prewarm; ++free)
    if (!self->Grow(*pool)) return false;
  return true;
}

bool ObjectPool::HasPool(std::string_view poolName) {
  Engine* e = Engine::TryCurrent();
  return e && e->Module<ObjectPool>().FindPool(poolName) != nullptr;
}

GameObject* ObjectPool::PoolRoot(Pool& pool) {
  // Made on first need, and made again if the root was destroyed, since its Ref then reads null.
  if (!pool.root) pool.root = &Engine::Current().CreateGameObject(Format("Pool {0}", pool.name));
  return pool.root.get();
}

// On success the new copy's slot is on top of the free stack, which Acquire relies on. On failure
// the pool is unchanged.
bool ObjectPool::Grow(Pool& pool) {
  auto built = Templates::Build(pool.templateName);
  if (!built) return false;
  // Built switched off, so its creation steps wait for the first Take.
  built->SetActive(false);
  GameObject* root = PoolRoot(pool);
  // A scene still being built injects all its objects when it loads.
  Container* container = root->inWorld() ? &root->scene()->container() : nullptr;
  GameObject& object = Engine::Current().Spawn(std::move(built), &root->transform(), container);

  // Reuse the slot of a copy destroyed by game code, if any, once no free
  // slot refers to it.
  std::erase_if(pool.freeSlots, [&](std::size_t s) { return !pool.entries[s].object; });
  std::size_t slot = pool.entries.size();
  // Takes the first dead entry, or appends: of 3 entries with the second one dead, slot 1 is
  // reused; with none dead, slot stays 3 and the list grows.
  for (std::size_t i = 0; i < pool.entries.size(); ++i)
    if (!pool.entries[i].object) {
      // Otherwise the dead copy's ID would go on leading to a slot that now holds another object.
      byId_.erase(pool.entries[i].id);
      slot = i;
      break;
    }
  if (slot == pool.entries.size()) pool.entries.emplace_back();
  pool.entries[slot] = Entry{Ref<GameObject>(object), object.GetInstanceID(), true};
  pool.freeSlots.push_back(slot);
  byId_[object.GetInstanceID()] = Location{&pool, slot};
  return true;
}

GameObject* ObjectPool::Acquire(std::string_view poolName, Pool*& pool) {
  if (TearingDown()) {
    Debug::LogWarning(Format("Nothing taken from pool '{0}': its scene is being unloaded", poolName));
    return nullptr;
  }
  pool = FindPool(poolName);
  if (!pool) {
    Debug::LogError(Format("No pool named '{0}'", poolName));
    return nullptr;
  }
  // The copy found stays on the stack. Activate does the popping, so a Take that refuses the copy
  // for lacking its component leaves it free.
  while (!pool->freeSlots.empty()) {
    if (GameObject* object = pool->entries[pool->freeSlots.back()].object.get()) return object;
    pool->freeSlots.pop_back();  // destroyed while free
  }
  if (!Grow(*pool)) {
    Debug::LogError(Format("Pool '{0}' could not build another '{1}'", poolName, pool->templateName));
    return nullptr;
  }
  return pool->entries[pool->freeSlots.back()].object.get();
}

// Needs a living free copy on top of the stack, as Acquire leaves it.
void ObjectPool::Activate(Pool& pool, Vector3 position, Quaternion rotation) {
  std::size_t slot = pool.freeSlots.back();
  pool.freeSlots.pop_back();
  Entry& entry = pool.entries[slot];
  entry.free = false;
  GameObject& object = *entry.object;
  object.transform().SetPositionAndRotation(position, rotation);
  // Last: the callbacks may take from or release into this pool.
  object.SetActive(true);
}

GameObject* ObjectPool::TakeObject(std::string_view poolName, Vector3 position, Quaternion rotation) {
  ObjectPool* self = Instance("take from");
  if (!self) return nullptr;
  Pool* pool = nullptr;
  GameObject* object = self->Acquire(poolName, pool);
  if (!object) return nullptr;
  // A Ref rather than the bare pointer, so the caller gets null if an activation callback destroys
  // or releases the copy.
  Ref<GameObject> result(object);
  self->Activate(*pool, position, rotation);
  return result.get();
}

const ObjectPool::Location* ObjectPool::Locate(const GameObject& object) const {
  // Walks up through the parents, so any object inside a copy finds that copy. The entry must
  // still hold the very object reached, not just its ID.
  for (const GameObject* g = &object; g; g = g->parent()) {
    auto it = byId_.find(g->GetInstanceID());
    if (it != byId_.end() && it->second.pool->entries[it->second.slot].object == g) return &it->second;
  }
  return nullptr;
}

void ObjectPool::Release(GameObject& object) {
  ObjectPool* self = Instance("release into");
  if (!self || self->TearingDown()) return;
  const Location* at = self->Locate(object);
  if (!at) {
    Debug::LogError(Format("'{0}' is not from a pool; not released", object.name()));
    return;
  }
  // Pool and slot are taken out of the location now, because its map record is erased below.
  Pool& pool = *at->pool;
  std::size_t slot = at->slot;
  Entry& entry = pool.entries[slot];
  GameObject& pooled = *entry.object;
  // A component that releases its object from OnDisable is answered by the
  // release that switched it off.
  if (self->releasingId_ == entry.id) return;
  if (entry.free) {
    Debug::LogWarning(Format("'{0}' was already released to pool '{1}'", pooled.name(), pool.name));
    return;
  }
  entry.free = true;
  pool.freeSlots.push_back(slot);
  // Back in the pool the copy is a new object: handles kept from its last use
  // read null, so they never reach its next use.
  self->byId_.erase(entry.id);
  // This changes the instance ID, so the entry's handle, its ID and the map record are all set
  // again from the renewed object.
  pooled.Renew();
  entry.object = Ref<GameObject>(pooled);
  entry.id = pooled.GetInstanceID();
  self->byId_[entry.id] = Location{&pool, slot};
  // Both handles are taken before the callbacks run. If one of these objects is destroyed
  // meanwhile, its handle reads null and the move back under the root is skipped.
  Ref<GameObject> keep(pooled);
  Ref<GameObject> root(self->PoolRoot(pool));
  // The pool is not touched after the callbacks: one may load a scene.
  std::uint64_t outer = std::exchange(self->releasingId_, entry.id);
  pooled.SetActive(false);
  // Puts back the outer value, not 0, since releases can nest: if copy 7 releases copy 9 from its
  // OnDisable, 7 must be marked again afterwards.
  self->releasingId_ = outer;
  if (keep && root && keep->parent() != root.get()) keep->transform().SetParent(&root->transform(), true);
}

// Looks at this object alone, unlike Release, so a child of a copy gives false. Copies in use
// count as well as free ones.
bool ObjectPool::IsPooled(const GameObject& object) {
  Engine* e = Engine::TryCurrent();
  if (!e) return false;
  const ObjectPool& self = e->Module<ObjectPool>();
  auto it = self.byId_.find(object.GetInstanceID());
  return it != self.byId_.end() && it->second.pool->entries[it->second.slot].object == &object;
}

// Counts entries, not the free stack, which may still list slots of destroyed copies.
int ObjectPool::FreeCount(const Pool& pool) {
  return static_cast<int>(
      std::count_if(pool.entries.begin(), pool.entries.end(), [](const Entry& en) { return en.free && en.object; }));
}

int ObjectPool::CountAll(std::string_view poolName) {
  Engine* e = Engine::TryCurrent();
  Pool* pool = e ? e->Module<ObjectPool>().FindPool(poolName) : nullptr;
  if (!pool) return 0;
  return static_cast<int>(
      std::count_if(pool->entries.begin(), pool->entries.end(), [](const Entry& en) { return en.object; }));
}

int ObjectPool::CountFree(std::string_view poolName) {
  Engine* e = Engine::TryCurrent();
  Pool* pool = e ? e->Module<ObjectPool>().FindPool(poolName) : nullptr;
  return pool ? FreeCount(*pool) : 0;
}

void ObjectPool::LogMissingComponent(std::string_view poolName, const char* typeName) {
  int status = 0;
  // The returned buffer is allocated with malloc and is the caller's to free. On failure it is
  // null, the raw type name is logged, and freeing null does nothing.
  char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
  Debug::LogError(Format("Pool '{0}' holds no {1} on its copies; nothing taken", poolName,
                         status == 0 && readable ? readable : typeName));
  std::free(readable);
}

}  // namespace engine
