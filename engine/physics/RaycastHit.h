#pragma once
// The result of a ray query.  The collider pointer is valid for the frame of
// the query only.
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  /// Where the ray meets the collider's surface, in world space.
  Vector3 point{0, 0, 0};
  /// The surface normal there (unit length, facing the ray's origin side).
  Vector3 normal{0, 0, 0};
  /// From the ray's origin to `point`.
  float distance = 0;

  /// The hit collider's rigidbody, if it has one.
  Rigidbody* rigidbody() const;
  /// The rigidbody's transform when there is one, else the collider's.
  Transform* transform() const;
};

}  // namespace engine
