#include "engine/resources/Templates.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/resources/NamedTable.h"

namespace engine {

namespace {
using TemplateTable = NamedTable<Templates::Builder>;
}  // namespace

void Templates::Register(std::string name, Builder builder) { TemplateTable::Set(std::move(name), std::move(builder)); }

bool Templates::Has(std::string_view name) { return TemplateTable::Has(name); }

std::unique_ptr<GameObject> Templates::Build(std::string_view name) {
  const Builder* builder = TemplateTable::Find(name);
  if (!builder) {
    Debug::LogError(Format("No template named '{0}'", name));
    return nullptr;
  }
  return (*builder)();
}

namespace detail {
GameObject* PlaceTemplate(std::string_view name, Transform* parent, Vector3 position, Quaternion rotation,
                          Container* container) {
  auto root = Templates::Build(name);
  if (!root) return nullptr;
  // The pose is a world pose; it is in place before the creation steps run.
  Transform& t = root->transform();
  if (parent) {
    // Under an unrotated, unscaled parent at x = 10, a world x of 12 becomes a local x of 2.
    t.SetLocalPosition(parent->InverseTransformPoint(position));
    // Takes the parent's rotation out: 120 degrees in the world under a parent at 90, about the
    // same axis, leaves 30.
    t.SetLocalRotation(Inverse(parent->rotation()) * rotation);
  } else {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
  }
  return &Engine::Current().Spawn(std::move(root), parent, container);
}
}  // namespace detail

GameObject* InstantiateLocal(std::string_view templateName, Transform& parent, Vector3 localPosition,
                             Quaternion localRotation) {
  auto root = Templates::Build(templateName);
  if (!root) return nullptr;
  root->transform().SetLocalPosition(localPosition);
  root->transform().SetLocalRotation(localRotation);
  return &Engine::Current().Spawn(std::move(root), &parent, nullptr);
}

GameObject* Instantiate(std::string_view templateName, Transform* parent, Vector3 position, Quaternion rotation) {
  return detail::PlaceTemplate(templateName, parent, position, rotation, nullptr);
}

}  // namespace engine
