#pragma once
// Turns level geometry into the tile data of a navigation mesh (Recast does the
// work; the data is handed on as bytes so no Recast type leaves the .cpp).
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshBuilder {
 public:
  /// Raised whenever the same input would give other data (saved meshes of
  /// an older revision are built again).
  static constexpr int REVISION = 1;
  /// The mesh data, or empty with `error` saying why not.
  static std::vector<unsigned char> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                          std::string& error);
};

}  // namespace engine
