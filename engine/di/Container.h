#pragma once
// Dependency-injection container: services are existing scene objects bound as
// single instances by type; components pull them in their Inject override.
// A scene's container falls back to the project container for services that
// live across scene loads.  A binding whose object was destroyed is dropped at
// the next look-up, so it no longer resolves.
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;
class Container;

/// A component that offers itself as a service of the container that injects
/// its object (before any component of the subtree is injected).
class ServiceProvider {
 public:
  virtual void ProvideTo(Container& container) = 0;

 protected:
  ~ServiceProvider() = default;
};

class Container {
 public:
  explicit Container(Container* parent = nullptr) : parent_(parent) {}

  /// Binds `instance` as the single service of type T (non-lazy: it exists).
  template <class T>
  void BindInstance(T& instance) {
    services_[std::type_index(typeid(T))] = Ref<Object>(static_cast<Object*>(&instance));
  }

  /// Binds `instance` as the single service of the interface I it implements
  /// (I need not be an Object).
  template <class I, class T>
  void BindAs(T& instance) {
    static_assert(std::is_base_of_v<I, T>);
    services_[std::type_index(typeid(I))] = Ref<Object>(static_cast<Object*>(&instance));
  }

  /// Binds `instance` unless a live service of type T is bound here already.
  template <class T>
  void BindIfUnbound(T& instance) {
    auto [it, added] = services_.try_emplace(std::type_index(typeid(T)));
    if (added || !it->second) it->second = Ref<Object>(static_cast<Object*>(&instance));
  }

  /// Drops the binding of type T when it is `instance`.
  template <class T>
  void Unbind(const T& instance) {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end() && it->second.get() == static_cast<const Object*>(&instance)) services_.erase(it);
  }
  /// The bound service of type T, or null.
  template <class T>
  T* Resolve() const {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) {
      if (Object* o = it->second.get()) return dynamic_cast<T*>(o);
      services_.erase(it);
    }
    return parent_ ? parent_->Resolve<T>() : nullptr;
  }

  /// Moves the bindings of the components of `root`'s subtree to `to`, as
  /// the subtree moves to the scene that owns `to`.
  void MoveBindingsOf(const GameObject& root, Container& to);

  /// Runs Inject on every component of the subtree (but the transforms,
  /// which take nothing), in hierarchy order, after the subtree's service
  /// providers have offered themselves.
  void Inject(GameObject& root);
  /// The same for several subtrees at once: every provider of every root
  /// first, then the components, root by root.
  void Inject(std::span<GameObject* const> roots);

  /// Builds the named template, injects it, and places it under `parent` at
  /// the world pose given; its creation steps run before this returns.
  /// Returns null (with an error line) for an unknown template.
  GameObject* InstantiateTemplate(std::string_view name, Transform* parent, Vector3 position,
                                  Quaternion rotation = QuaternionIdentity());
  GameObject* InstantiateTemplate(std::string_view name, Transform* parent);

 private:
  Container* parent_;
  mutable std::unordered_map<std::type_index, Ref<Object>> services_;
};

}  // namespace engine
