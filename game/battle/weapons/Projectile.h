#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/math/Math.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"
#include "engine/render/Gradient.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Routine.h"
#include "game/battle/fighters/AnimationCurve.h"
#include "game/data/GameEnums.h"
#include "game/data/ProjectileData.h"

namespace game {

class IAlive;

/// Every shot of a battle.  Taken from its pool at the muzzle and launched
/// with Init, it flies on an arc to where its target stood at launch, hurts
/// the first fighter of the other side it touches, leaves a hit particle and
/// goes back to its pool.  Contacts come from the physics step (a rigid body
/// and a trigger collider on its object) and from a sweep of its way at every
/// frame, so none is missed between steps.  The arc's end hurts nobody.
///
/// A shot ends exactly once: a second contact in the same physics step, or a
/// contact after the arc has ended, does nothing.
class Projectile : public engine::Component, public engine::TriggerListener {
 public:
  // Set by the template that builds the object.
  ProjectileData projectileData;
  /// Speed at and beyond maxSpeedDistance.
  float maxSpeed = 40;
  /// Speed at distance 0; the flight needs it above 0.
  float minSpeed = 20;
  /// At or below 0 every shot flies at maxSpeed.
  float maxSpeedDistance = 30;
  /// Height over the straight line, by flight fraction.
  AnimationCurve yFlyTrajectory;
  float yFlyWeigth = 1;
  engine::Gradient enemyGradient;
  engine::Gradient supportGradient;
  /// The pool of hit particles; empty for none.
  std::string hitParticle;

  /// Raised when the shot goes back to its pool with its effect.
  engine::Event<Projectile&> OnProjectileExplosed;

  /// The largest number of colliders the sphere check where a shot stands looks at.
  static constexpr int END_CONTACTS = 8;
  /// How far ahead on the arc the shot looks to face its way.
  static constexpr float LOOK_AHEAD = 0.05f;

  /// Launches from where the shot stands now toward `targetPos`; `objectPool`
  /// is the pool it returns to.  The first flight step runs inside this call.
  virtual void Init(engine::Vector3 targetPos, int damagePoints, FractionSide side, std::string_view objectPool);
  /// Ends the shot with its effect: OnProjectileExplosed, a hit particle, back
  /// to its pool.  Nothing once it has ended.
  virtual void ReturnToPool();
  /// Ends the shot without effect.
  virtual void ReturnToPoolWithouFX();

  /// The straight line from launch to target at `time` clamped to [0, 1],
  /// raised by the height curve at the unclamped `time`.
  engine::Vector3 GetPositionOnTrajectory(float time) const;
  /// Speed for a shot over `distance`: from minSpeed at 0 to maxSpeed at
  /// maxSpeedDistance and beyond.
  float SpeedFor(float distance) const;

  void OnTriggerEnter(engine::Collider& other) override;

  bool IsFlying() const { return flying; }
  /// The share of the arc flown, 0 at launch.
  float FlightFraction() const { return t; }
  float FlyTime() const { return flyTime; }
  float FlySpeed() const { return flySpeed; }
  int Damage() const { return damage; }
  FractionSide Side() const { return fractionSide; }
  engine::Vector3 LaunchPoint() const { return launchPoint; }
  engine::Vector3 TargetPoint() const { return targetPoint; }
  const std::string& ProjectilePool() const { return projectilePool; }

 protected:
  void Awake() override;

  /// The flight, one step per frame.
  virtual engine::Routine FlyToTarget();
  /// What ends the arc: a plain shot goes back to its pool, hurting nobody.
  virtual void OnArcEnd();
  /// Handles as contacts the colliders met on the way from `from` to `to`,
  /// nearest first, then those its sphere touches at `to`, until the shot ends.
  void SweepContacts(engine::Vector3 from, engine::Vector3 to);
  /// The radius of the shot's sphere collider in the world.
  float ContactRadius() const;
  /// The fighter of the other side on that collider's own object, or null.
  IAlive* EnemyOn(engine::Collider& other) const;
  /// Stops the flight and puts the shot back in its pool.
  void Release();

  std::string projectilePool;
  engine::Vector3 launchPoint{0, 0, 0};
  engine::Vector3 targetPoint{0, 0, 0};
  float flyTime = 0;
  float flySpeed = 0;
  int damage = 0;
  FractionSide fractionSide = FractionSide::Support;
  /// The flight fraction, reset at every launch.
  float t = 0;
  bool flying = false;
  engine::RoutineHandle flyRoutine;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  /// The sphere collider that sets the contact radius, found at Awake (looked
  /// for again while there is none).
  engine::Ref<engine::SphereCollider> contactSphere;

 private:
  /// The fraction one frame adds; a whole flight when the flight time is
  /// zero, negative or not a number, so such a shot ends at its next step.
  float FlightStep(float deltaTime) const;
};

}  // namespace game
