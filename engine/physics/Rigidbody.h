#pragma once
// Rigidbody: puts its object under the simulation.  Colliders on the object
// and on children without a rigidbody of their own make up its shape; the
// object's origin is its centre of mass.
//
// A dynamic body (isKinematic off) is moved by the simulation, which writes its
// pose back to the transform after each fixed step; moving its transform from
// game code teleports it (velocity kept).  A kinematic body follows its
// transform and pushes dynamic bodies without being pushed.
//
// Field changes reach the simulation at the next fixed step.  Forces are
// collected and applied in that step, so velocity() shows them after it.
// A body switched from kinematic to dynamic starts from rest, or from the
// velocity game code set while it was kinematic.
//
// A dynamic body that has moved slower than 0.1 m/s and turned slower than
// 0.1 rad/s for 0.4 s falls asleep: the step leaves it alone until something
// moving touches it, a force or velocity is given to it or WakeUp is called.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Enum.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyEntry;
}

SF_ENUM(ForceMode, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5)
/// The continuous modes sweep the body against fast tunnelling.
SF_ENUM(CollisionDetectionMode, Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3)

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  /// Kilograms; kept above a tiny minimum.
  float mass = 1;
  /// Linear and angular damping per second (0: none).
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  /// Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);

  /// Force and Acceleration act over the next fixed step; Impulse and
  /// VelocityChange change the velocity at once when that step starts.
  /// Acceleration and VelocityChange ignore the mass.  Kinematic bodies ignore
  /// forces.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// A push away from `explosionPosition`: full `explosionForce` at the centre,
  /// fading linearly to nothing at `explosionRadius` and nothing beyond it (a
  /// radius of 0 reaches everywhere at full force).  The distance is measured
  /// to the body's centre of mass.  upwardsModifier lowers the centre by that
  /// much for the direction only, lifting the push.
  void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

  /// Moves the object (kinematic bodies sweep there in the next step, pushing
  /// what is in the way).
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyEntry* entry_ = nullptr;
  // Until the body is in the world (and forces until the next step).
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  Vector3 pendingForce_{0, 0, 0};
  Vector3 pendingImpulse_{0, 0, 0};
};

}  // namespace engine
