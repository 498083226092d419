#pragma once
// Collider: a shape in the physics world that follows its object's world
// transform (position, rotation and lossy scale) and layer.  An enabled
// collider on an active object is in the world; disabling it (or its object)
// takes it out.  A collider belongs to the nearest enabled Rigidbody on its
// object or above it, decided when either is switched on; without one it is
// static (game code may still move it).
//
// Field changes (shape, isTrigger, the object's layer, the transform) reach the
// world at the next fixed step, or at Physics::SyncTransforms; until that step
// a newly added collider is read again before each query, so setting it up
// right after AddComponent counts at once.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
}

/// What a collider asks the physics world to build, in its object's frame.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexHull };
  Kind kind = Kind::Box;
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};  // box
  float radius = 0.5f;    // sphere, capsule
  float height = 2;       // capsule, caps included
  int direction = 1;      // capsule axis: 0, 1, 2 = x, y, z
  /// Keeps the shape upright whatever the object's rotation.
  bool upright = false;
  const std::vector<Vector3>* points = nullptr;  // convex hull
  std::uint64_t pointsRevision = 0;
  bool convex = true;

  bool SameAs(const ColliderShape& o) const {
    return kind == o.kind && center == o.center && size == o.size && radius == o.radius && height == o.height &&
           direction == o.direction && upright == o.upright && pointsRevision == o.pointsRevision &&
           convex == o.convex;
  }
};

class Collider : public Component {
 public:
  ~Collider() override;

  /// Triggers report overlaps (TriggerListener) and never push anything.
  bool isTrigger = false;

  /// The rigidbody this collider moves with; null for a static collider or one
  /// that is not in the world.
  Rigidbody* attachedRigidbody() const;
  /// The world-space box around the shape (empty when not in the world).
  Bounds bounds() const;
  /// The point of the shape nearest to `position` (the position itself when
  /// it is inside, or when the collider is not in the world).
  Vector3 ClosestPoint(Vector3 position) const;
  /// True while the collider takes part in the physics world.
  bool inPhysicsWorld() const { return entry_ != nullptr; }

  void OnEnable() final;
  void OnDisable() final;

  /// Fills the shape from the collider's fields.
  virtual void DescribeShape(ColliderShape& out) const = 0;
  /// Whether DescribeShape would fill `shape`, one it filled before, the same
  /// again (ColliderShape::SameAs): the fields it reads are as they were.
  virtual bool Describes(const ColliderShape& shape) const = 0;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
