#pragma once
// GameObject: a named node of a scene.  It owns its components and its
// children; the Transform is always its first component.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;

namespace detail {
/// What ComponentCast remembers of one target type: per most-derived type,
/// the distance from its Component part to its target part.
struct CastTable {
  static constexpr std::ptrdiff_t NONE = std::numeric_limits<std::ptrdiff_t>::min();
  struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = NONE;
  };
  // Open addressing over the type's address (multiplied, so that type records
  // lying side by side spread over the table); grown at half full.
  static constexpr unsigned FIRST_BITS = 6;
  std::vector<Entry> slots = std::vector<Entry>(std::size_t{1} << FIRST_BITS);
  unsigned shift = 64 - FIRST_BITS;
  std::size_t used = 0;

  Entry& Find(const std::type_info* t) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = static_cast<std::size_t>((reinterpret_cast<std::uint64_t>(t) * 0x9E3779B97F4A7C15ull) >> shift);
    while (slots[i].type && slots[i].type != t) i = (i + 1) & mask;
    return slots[i];
  }
  void Add(const std::type_info* t, std::ptrdiff_t offset) {
    if (2 * (used + 1) > slots.size()) {
      std::vector<Entry> old = std::exchange(slots, std::vector<Entry>(slots.size() * 2));
      --shift;
      for (const Entry& e : old)
        if (e.type) Find(e.type) = e;
    }
    Find(t) = {t, offset};
    ++used;
  }
};

/// The first cast of a most-derived type to T: a real dynamic_cast, kept.
template <class T, class C>
[[gnu::noinline]] T* FirstComponentCast(C* c, CastTable& table, const std::type_info* type) {
  T* t = dynamic_cast<T*>(c);
  table.Add(type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : CastTable::NONE);
  return t;
}

/// dynamic_cast<T*>(c), remembered per most-derived type.  In an object of
/// one most-derived type the T part (if it has one, unambiguously) always
/// lies at the same distance from its Component part, so after the first cast
/// of each type the answer is a table look-up: component searches run many
/// times a frame, and a failing dynamic_cast compares type names.  The look-up
/// is small enough to sit inside the searches' loops.
template <class T, class C>
inline T* ComponentCast(C* c) {
  if (!c) return nullptr;
  thread_local CastTable table;
  const std::type_info* type = &typeid(*c);
  const CastTable::Entry& e = table.Find(type);
  if (e.type) [[likely]]
    return e.offset == CastTable::NONE ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
  return FirstComponentCast<T>(c, table, type);
}
}  // namespace detail

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer = 0;
  std::string tag = "Untagged";
  bool CompareTag(const std::string& t) const { return tag == t; }

  /// Adds a component; on an object already active in a loaded scene it runs
  /// Awake and OnEnable at once.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }

  /// Creates a child object (at the parent's origin).
  GameObject& CreateChild(std::string name);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  /// This object first, then its children depth first; only active objects
  /// unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  /// Every match in this subtree, in hierarchy order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }

  /// Appends the components of this subtree, active or not, in hierarchy
  /// order, but for the transforms: the passes that inject components and
  /// run their creation and destruction steps walk these, and a transform
  /// (always an object's first component) has none of them.
  void CollectStepped(std::vector<Ref<Component>>& out) const;

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool destroyRequested() const { return destroyRequested_; }
  /// Asks the processor ahead for the flags a pass reads of the object
  /// (destroyRequested first; loads nothing).
  void PrefetchFlags() const { Prefetch(&destroyRequested_); }
  /// True once the object sits in a loaded scene (not while a template or a
  /// scene is still being built).
  bool inWorld() const { return inWorld_; }
  /// Of a root object: the hierarchy version (Engine::hierarchyVersion()) at
  /// the last change inside its tree, an object or component joining or
  /// leaving it or moving within it.  A walk of the tree made at that version
  /// or later finds what it would find now.
  std::uint64_t treeVersion() const { return treeVersion_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Component;

  void Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
  }
  void RefreshActive(bool parentActive);
  void SetWorld(Scene* scene, bool inWorld);

  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool inWorld_ = false;
  bool destroyRequested_ = false;
  std::uint64_t treeVersion_ = 0;
};

}  // namespace engine
