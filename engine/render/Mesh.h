#pragma once
// A mesh by name: what a front end draws, plus the vertices a convex collider
// can be built from (meshes drawn only may have none).
//
// Meshes are values, like materials: Mesh::Find gives a copy of the
// registered mesh.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name, std::vector<Vector3> vertices = {});

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::span<const Vector3> vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  bool hasVertices() const { return !vertices_.empty(); }
  /// The box around the vertices in the mesh's own frame (empty at the origin
  /// without vertices).
  const Bounds& bounds() const { return bounds_; }
  bool empty() const { return name_.empty() && vertices_.empty(); }

  // ---- the running engine's registry, filled from content at start ----
  static void Register(Mesh mesh);
  static bool Has(std::string_view name);
  /// A copy of the registered mesh; an unknown name logs a warning and gives
  /// an empty mesh.
  static Mesh Find(std::string_view name);

 private:
  std::string name_;
  std::vector<Vector3> vertices_;
  Bounds bounds_;
};

}  // namespace engine
