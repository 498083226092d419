#pragma once
// Pools of ready-made template copies, taken and released by pool name, so
// effects and projectiles are not rebuilt every time one is needed.
//
// A pool belongs to the active scene: CreatePool builds its root object there
// and prewarms inactive copies of a registered template under it; a scene load
// drops every pool with the scene's objects (a Release made while the old
// scene is torn down is ignored).  One pool registry exists per running
// engine, emptied on each scene unload.
//
// Pooled copies are injected by the scene's container when they are built and
// run Awake on their first Take, after they are placed.  Take activates a copy
// (OnEnable), Release deactivates it (OnDisable) and moves it back under the
// pool's root if game code reparented it.  A released copy's object gets a new
// identity: a Ref<GameObject> (or instance ID) kept from its last use no
// longer resolves to it.  Handles to its components stay, since the copy's own
// parts and the engine's modules hold those.  A pooled copy destroyed by game
// code simply leaves its pool.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace engine {

class ObjectPool : public EngineSystem {
 public:
  /// Declares a pool of copies of `templateName` with `prewarm` copies built at
  /// once.  Declaring an existing pool again with the same template tops it
  /// up to `prewarm` free copies; with another template it is refused (logged).
  /// An unknown template is refused with an error.
  static bool CreatePool(std::string poolName, std::string templateName, int prewarm = 0);
  static bool HasPool(std::string_view poolName);

  /// A free copy from the pool (a new one when none is free), placed at the
  /// world pose, activated, and its component T (on the copy's root object).
  /// Null with an error for an unknown pool or a copy without T (the copy
  /// stays in the pool, inactive).
  template <class T>
  static T* Take(std::string_view poolName, Vector3 position, Quaternion rotation = QuaternionIdentity());
  /// As Take, giving the copy's root object.
  static GameObject* TakeObject(std::string_view poolName, Vector3 position,
                                Quaternion rotation = QuaternionIdentity());

  /// Returns the pooled copy at or above this object to its pool.  Releasing a
  /// free copy again does nothing but log a warning; releasing something that
  /// is not pooled logs an error.
  static void Release(GameObject& object);
  static void Release(Component& component) { Release(component.gameObject()); }

  static bool IsPooled(const GameObject& object);
  /// Living copies in the pool, taken or free (0 for an unknown pool).
  static int CountAll(std::string_view poolName);
  static int CountFree(std::string_view poolName);

  void OnSceneUnload() override;
  void OnEndOfFrame() override { unloadingScene_ = nullptr; }

 private:
  struct Entry {
    Ref<GameObject> object;
    std::uint64_t id = 0;
    bool free = true;
  };
  struct Pool {
    std::string name;
    std::string templateName;
    Ref<GameObject> root;
    std::vector<Entry> entries;
    std::vector<std::size_t> freeSlots;  // the top is handed out next
  };
  struct Location {
    Pool* pool;
    std::size_t slot;
  };

  static ObjectPool* Instance(std::string_view action);
  bool TearingDown() const;
  Pool* FindPool(std::string_view name);
  /// A free copy, built when none is left; not yet activated.
  GameObject* Acquire(std::string_view poolName, Pool*& pool);
  void Activate(Pool& pool, Vector3 position, Quaternion rotation);
  bool Grow(Pool& pool);
  GameObject* PoolRoot(Pool& pool);
  static int FreeCount(const Pool& pool);
  const Location* Locate(const GameObject& object) const;
  static void LogMissingComponent(std::string_view poolName, const char* typeName);

  std::map<std::string, std::unique_ptr<Pool>, std::less<>> pools_;
  std::unordered_map<std::uint64_t, Location> byId_;
  std::uint64_t releasingId_ = 0;  // the copy whose release is switching it off
  // Compared, never read: the scene whose objects are being destroyed.
  const Scene* unloadingScene_ = nullptr;
};

template <class T>
T* ObjectPool::Take(std::string_view poolName, Vector3 position, Quaternion rotation) {
  ObjectPool* self = Instance("take from");
  if (!self) return nullptr;
  Pool* pool = nullptr;
  GameObject* object = self->Acquire(poolName, pool);
  if (!object) return nullptr;
  T* component = object->GetComponent<T>();
  if (!component) {
    LogMissingComponent(poolName, typeid(T).name());
    return nullptr;
  }
  // Activation callbacks may destroy or release the copy again.
  Ref<T> result(component);
  self->Activate(*pool, position, rotation);
  return result.get();
}

}  // namespace engine
