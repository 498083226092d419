#include "engine/render/Mesh.h"

#include <algorithm>
#include "engine/log/Debug.h"
#include "engine/resources/NamedTable.h"

namespace engine {

namespace {
using MeshTable = NamedTable<Mesh>;
}  // namespace

Mesh::Mesh(std::string name, std::vector<Vector3> vertices) : name_(std::move(name)) {
  SetVertices(std::move(vertices));
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  // Reset first, so an empty vertex list gets default bounds and not those of the previous
  // vertices.
  bounds_ = Bounds();
  if (vertices_.empty()) return;
  // Starts from a real vertex, not the origin: x values of 2 and 5 give 2 to 5, where starting at
  // zero would give 0 to 5.
  Vector3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vector3& v : vertices_) {
    lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
    hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::Register(Mesh mesh) {
  std::string key = mesh.name();
  MeshTable::Set(std::move(key), std::move(mesh));
}

bool Mesh::Has(std::string_view name) { return MeshTable::Has(name); }

Mesh Mesh::Find(std::string_view name) {
  if (const Mesh* m = MeshTable::Find(name)) return *m;
  Debug::LogWarning(Format("No mesh named '{0}'; using an empty mesh", name));
  return Mesh();
}

}  // namespace engine
