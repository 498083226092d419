#include "engine/di/Container.h"

#include "engine/core/Engine.h"
#include "engine/resources/Templates.h"

namespace engine {

void Container::Inject(GameObject& root) {
  GameObject* roots[] = {&root};
  Inject(roots);
}

void Container::Inject(std::span<GameObject* const> roots) {
  std::vector<Ref<Component>> components;
  for (GameObject* root : roots) root->CollectStepped(components);
  for (const Ref<Component>& c : components)
    if (auto* provider = detail::ComponentCast<ServiceProvider>(c.get())) provider->ProvideTo(*this);
  for (const Ref<Component>& c : components)
    if (Component* live = c.get()) live->Inject(*this);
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
