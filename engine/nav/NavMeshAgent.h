#pragma once
// A character that walks the navigation mesh: it plans a path to its
// destination and is steered along it, around other agents, by the crowd of
// the running engine's NavigationWorld.
//
// An enabled agent joins the crowd at its transform's position (when that is
// near the mesh; otherwise it waits until it is moved near the mesh or a mesh is
// built) and leaves it when disabled, dropping its path.  With updatePosition
// the crowd writes the transform's position each frame, and moving the
// transform by hand places the agent there, keeping its destination; with
// updateRotation it turns about the vertical toward its velocity at
// angularSpeed.
//
// SetDestination plans the whole path at once; setting a destination within
// a metre of the one planned for (a chased enemy, every frame) only moves the
// path's end.
//
// The agent slows down for its destination and stops within stoppingDistance
// of it (on it, for a stopping distance of 0), keeping the path; it walks
// again when pushed well away from it.  Parameters may change at any time and
// take effect at the next crowd step.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class NavigationWorld;

class NavMeshAgent : public Component {
 public:
  ~NavMeshAgent() override;

  /// Top speed, m/s.
  float speed = 3.5f;
  /// m/s², for speeding up and braking.
  float acceleration = 8.0f;
  /// Degrees per second the transform turns toward its velocity.
  float angularSpeed = 120.0f;
  float radius = 0.5f;
  float height = 2.0f;
  float stoppingDistance = 0.0f;
  /// Halts at once where it stands, keeping the destination and path.
  bool isStopped = false;
  bool updatePosition = true;
  bool updateRotation = true;
  /// Steers around other agents ahead (separation from neighbours stays on).
  bool obstacleAvoidance = true;

  /// Plans a path to the mesh point nearest `target`.  False when the agent is
  /// not on the mesh (logged) or no mesh lies near the target.
  bool SetDestination(Vector3 target);
  /// The point on the mesh the agent is heading for (its position when none).
  Vector3 destination() const;
  /// Drops the destination and path; the agent brakes to a halt.
  void ResetPath();
  /// Along the path's corners to the destination; infinity while unknown
  /// (no destination, or the path is still being planned).
  float remainingDistance() const;
  /// A path to the destination is known (true until ResetPath, also once arrived).
  bool hasPath() const;
  bool pathPending() const;
  /// World velocity of the simulated agent.
  Vector3 velocity() const;
  /// The velocity the steering asks for, after avoiding others.
  Vector3 desiredVelocity() const;
  /// The simulated position (equals the transform's with updatePosition).
  Vector3 nextPosition() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  /// Moves by `offset` along the mesh surface, never off it; the path is kept.
  void Move(Vector3 offset);
  /// Teleports to the mesh point nearest `position`, dropping the path.  False
  /// (and nothing changes) when no mesh lies near it.
  bool Warp(Vector3 position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;

  NavigationWorld* world_ = nullptr;
  std::size_t slot_ = 0;
  int crowdIndex_ = -1;
  Vector3 destination_{0, 0, 0};
  bool hasDestination_ = false;
  bool arrived_ = false;
  Vector3 lastWritten_{0, 0, 0};
  // The crowd position last written to the transform, and the transform's
  // revision just after (0: nothing written): while both hold, writing the
  // same position again would change nothing.
  Vector3 written_{0, 0, 0};
  std::uint64_t writtenRevision_ = 0;
  // The heading of the rotation last turned from, in degrees about the
  // vertical, and how far its forward tilts up or down.
  bool headingKnown_ = false;
  Quaternion headingOf_ = QuaternionIdentity();
  float heading_ = 0;
  float headingTilt_ = 0;
  // That forward's x and z: the heading as a direction on the ground.
  float headingX_ = 0, headingZ_ = 1;
  bool tried_ = false;  // placement attempted at lastWritten_
  bool warnedOffMesh_ = false;
  // The whole route, planned once per destination; the crowd is steered along
  // it one short leg at a time (long crowd paths cost every frame).
  std::vector<Vector3> route_;
  std::vector<float> routeLeft_;  // length from each corner to the end
  float legAt_ = 0;               // how far along the route the current leg ends
  Vector3 legTarget_{0, 0, 0};
  bool finalLeg_ = false;
  // The leg's end moved within its polygon since the crowd's corners were
  // found (NavigationWorld::SettleCorners); kept up by const reads too.
  // Placing the agent in the crowd clears it.
  mutable bool cornersDue_ = false;
  Vector3 plannedFor_{0, 0, 0};  // the destination the route was planned for
  Vector3 requested_{0, 0, 0};   // the last target asked for, before snapping to the mesh
  // The polygon that target was found on (a Detour polygon reference; only a
  // first guess for the next target, which is checked).
  std::uint64_t destinationPoly_ = 0;
};

}  // namespace engine
