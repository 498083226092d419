#pragma once
// The walkable surface of a level and queries on it.  A level hands over its
// ground and obstacles as boxes (and, for odd shapes, ground triangles); Recast
// turns them into a navigation mesh, which replaces the previous one of the
// running engine and re-places every agent on it.
//
// Ground boxes are walkable on top wherever the slope allows; obstacle boxes
// are solid and never walkable (not even on top), and the walkable area keeps
// agentRadius away from them.  The mesh belongs to the active scene: loading
// another scene drops it, so a scene builder builds its level's mesh.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// A box standing in the world: centre, full size along its own axes, turned
/// by `yaw` degrees about the vertical axis.
struct NavBox {
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  float yaw = 0;
};

struct NavMeshBuildInput {
  std::vector<NavBox> ground;
  std::vector<NavBox> obstacles;
  /// Extra walkable ground, three corners per triangle (either winding).
  std::vector<Vector3> groundTriangles;
};

/// Defaults suit infantry on an open battlefield of about 60 x 120 m.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  /// Highest step an agent walks up.
  float agentMaxClimb = 0.4f;
  /// Steepest walkable ground, in degrees.
  float agentMaxSlope = 45.0f;
  /// Horizontal resolution of the mesh; smaller is finer and slower to build.
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
  /// Walkable islands smaller than this (m²) are dropped.
  float minRegionArea = 4.0f;
};

class NavMesh {
 public:
  /// Builds and activates a mesh for the running engine.  On failure logs an
  /// error naming the reason, returns false and keeps the previous mesh.
  static bool Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings = {});
  /// Room in the crowd for `count` agents (see NavigationWorld::ReserveAgents).
  static void ReserveAgents(std::size_t count);
  /// Drops the mesh; agents stay off it until the next build.
  static void Clear();
  static bool IsBuilt();
  /// The settings of the current mesh (the defaults when there is none).
  static NavMeshBuildSettings settings();

  /// The nearest point of the mesh within maxDistance of `position`.
  static bool SamplePosition(Vector3 position, float maxDistance, Vector3& hit);
  /// The corners of the shortest walk from `from` to `to`, both ends included.
  /// True when the path reaches `to`; false when an end is off the mesh
  /// (corners empty) or `to` cannot be reached (corners lead to the closest
  /// reachable point).
  static bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
};

}  // namespace engine
