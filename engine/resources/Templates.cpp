/*
 * Keeps builders by name in a table owned by the current engine and turns a name into a spawned
 * object. The creation functions share one order: Build gives a detached subtree, its root gets
 * its pose, and then Spawn takes ownership. Instantiate converts a world pose into the parent's
 * frame, while InstantiateLocal uses the given pose as it stands.
 */
#include "engine/resources/Templates.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
struct TemplateTable {
  // The transparent std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, Templates::Builder, std::less<>> byName;
};
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
  return Engine::Current().Owned<TemplateTable>().byName;
}
}  // namespace

// Registering a name again replaces its builder.
void Templates::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }

bool Templates::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::unique_ptr<GameObject> Templates::Build(std::string_view name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    Debug::LogError(Format("No template named '{0}'", name));
    return nullptr;
  }
  return it->second();
}

void Templates::Clear() {
  if (Engine::TryCurrent()) Registry().clear();  // without an engine there is no table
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
