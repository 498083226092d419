#include "engine/di/Container.h"

#include "engine/core/Engine.h"
#include "engine/resources/Templates.h"

namespace engine {

void Container::Inject(GameObject& root) {
  for (Component* c : root.GetComponentsInChildren<Component>(true)) c->Inject(*this);
}

GameObject* Container::InstantiateTemplate(std::string_view name, Transform* parent, Vector3 position,
                                           Quaternion rotation) {
  return detail::PlaceTemplate(name, parent, position, rotation, this);
}

GameObject* Container::InstantiateTemplate(std::string_view name, Transform* parent) {
  Vector3 p = parent ? parent->position() : Vector3(0, 0, 0);
  Quaternion q = parent ? parent->rotation() : QuaternionIdentity();
  return InstantiateTemplate(name, parent, p, q);
}

}  // namespace engine
