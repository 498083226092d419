#include "engine/render/Material.h"

#include "engine/log/Debug.h"
#include "engine/resources/NamedTable.h"

namespace engine {

namespace {
using MaterialTable = NamedTable<Material>;

// Materials carry a handful of properties, so a linear search beats a map.
template <class P>
P* FindProperty(std::vector<P>& list, std::string_view name) {
  // The pointer returned leads into the vector, so it holds only until the list next grows.
  for (auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}
template <class P>
const P* FindProperty(const std::vector<P>& list, std::string_view name) {
  for (auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}
}  // namespace

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}

Color Material::GetColor(std::string_view property) const {
  const ColorProperty* p = FindProperty(colors_, property);
  return p ? p->value : Color::WHITE;
}

void Material::SetColor(std::string_view property, Color value) {
  if (ColorProperty* p = FindProperty(colors_, property))
    p->value = value;
  else
    colors_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property) const {
  const FloatProperty* p = FindProperty(floats_, property);
  return p ? p->value : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
  if (FloatProperty* p = FindProperty(floats_, property))
    p->value = value;
  else
    floats_.push_back({std::string(property), value});
}

bool Material::HasProperty(std::string_view property) const {
  // The lists are separate, so one name may be set both as a colour and as a float.
  return FindProperty(colors_, property) || FindProperty(floats_, property);
}

void Material::Register(Material material) {
  std::string key = material.name();
  MaterialTable::Set(std::move(key), std::move(material));
}

bool Material::Has(std::string_view name) { return MaterialTable::Has(name); }

Material Material::Find(std::string_view name) {
  if (const Material* m = MaterialTable::Find(name)) return *m;
  Debug::LogWarning(Format("No material named '{0}'; using an empty material", name));
  return Material();
}

}  // namespace engine
