/*
 * Injects object subtrees, hands their bindings over to another container, and places templates
 * with this container as the injector.
 */
#include "engine/di/Container.h"

#include "engine/core/Engine.h"
#include "engine/resources/Templates.h"

namespace engine {

void Container::Inject(GameObject& root) {
  const auto components = root.GetComponentsInChildren<Component>(true);
  // A full pass of its own, so that a component can resolve a provider that comes later in the
  // hierarchy.
  for (Component* c : components)
    if (auto* provider = dynamic_cast<ServiceProvider*>(c)) provider->ProvideTo(*this);
  for (Component* c : components) c->Inject(*this);
}

void Container::MoveBindingsOf(const GameObject& root, Container& to) {
  for (auto it = services_.begin(); it != services_.end();) {
    auto* c = dynamic_cast<Component*>(it->second.get());
    bool inSubtree = false;
    // Climbs from the service's object towards the top until it meets root. A binding whose object
    // is gone, or is not a component, stays here.
    for (const GameObject* g = c ? &c->gameObject() : nullptr; g && !inSubtree; g = g->parent()) inSubtree = g == &root;
    if (inSubtree) {
      // Replaces a binding of the same type already held by the target.
      to.services_[it->first] = std::move(it->second);
      it = services_.erase(it);
    } else {
      ++it;
    }
  }
}

GameObject* Container::InstantiateTemplate(std::string_view name, Transform* parent, Vector3 position,
                                           Quaternion rotation) {
  return detail::PlaceTemplate(name, parent, position, rotation, this);
}

GameObject* Container::InstantiateTemplate(std::string_view name, Transform* parent) {
  // Without a pose the object takes the parent's world pose, or the origin when there is none.
  Vector3 p = parent ? parent->position() : Vector3(0, 0, 0);
  Quaternion q = parent ? parent->rotation() : QuaternionIdentity();
  return InstantiateTemplate(name, parent, p, q);
}

}  // namespace engine
