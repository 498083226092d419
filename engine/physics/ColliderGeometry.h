#pragma once
// A collider's shape placed in world space, with the exact ray and nearest
// point tests the queries use.  Scale is already applied to the dimensions.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// A face plane of a convex hull in the hull's own frame: inside where
/// Dot(normal, p) <= distance.
struct HullPlane {
  Vector3 normal{0, 1, 0};
  float distance = 0;
};

class ColliderGeometry {
 public:
  enum class Kind { None, Box, Sphere, Capsule, Hull };

  Kind kind = Kind::None;
  /// The shape's centre and orientation in world space.
  Vector3 position{0, 0, 0};
  Quaternion rotation = QuaternionIdentity();
  Vector3 halfExtents{0, 0, 0};  // box
  float radius = 0;              // sphere, capsule
  float halfHeight = 0;          // capsule: from the centre to a cap's centre
  int axis = 1;                  // capsule: 0, 1, 2 = x, y, z
  std::vector<HullPlane> planes;  // hull

  /// The first entry of a ray (unit direction) into the shape within
  /// maxDistance.  A ray that starts inside the shape does not hit it.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance, Vector3& normal) const;
  /// The nearest point of the shape (the point itself when inside).  Not for
  /// hulls; the physics world answers those.
  Vector3 ClosestPoint(Vector3 point) const;
  /// A capsule's segment ends in world space.
  void CapsuleSegment(Vector3& a, Vector3& b) const;

 private:
  bool RaycastBox(Vector3 origin, Vector3 direction, float& distance, Vector3& normal) const;
  bool RaycastSphere(Vector3 center, Vector3 origin, Vector3 direction, float& distance) const;
  bool RaycastCapsule(Vector3 origin, Vector3 direction, float& distance, Vector3& normal) const;
  bool RaycastHull(Vector3 origin, Vector3 direction, float& distance, Vector3& normal) const;
};

}  // namespace engine
