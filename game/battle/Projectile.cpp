/*
 * Flies a shot from where it stands to a target point and damages an enemy it meets. Init fixes
 * the end points, speed and flight time, then starts FlyToTarget, which moves the object once a
 * frame while t runs from 0 to 1. A flight ends early in OnTriggerEnter or at the end of the arc
 * in OnArcEnd, and both finish through ReturnToPool. The flying flag is shared by all of these and
 * makes calls after the first ending do nothing.
 */
#include "game/battle/Projectile.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/time/Time.h"
#include "game/battle/BattleLayers.h"
#include "game/battle/IAlive.h"

namespace game {

void Projectile::Awake() { trailRenderer = GetComponent<engine::TrailRenderer>(); }

// Farther targets get faster shots, up to a limit. With speeds 10 to 30 and a limit distance of
// 20, a distance of 5 gives 10 + 20 * 0.25 = 15. A limit of 0 or less means full speed.
float Projectile::SpeedFor(float distance) const {
  const float fraction = maxSpeedDistance > 0 ? engine::Clamp01(distance / maxSpeedDistance) : 1.0f;
  return minSpeed + (maxSpeed - minSpeed) * fraction;
}

void Projectile::Init(engine::Vector3 targetPos, int damagePoints, FractionSide side, std::string_view objectPool) {
  // Ends a flight still under way, so two routines never advance the same t.
  flyRoutine.Stop();
  projectilePool = std::string(objectPool);
  launchPoint = transform().position();
  targetPoint = targetPos;
  const float d = engine::Distance(launchPoint, targetPoint);
  flySpeed = SpeedFor(d);
  flyTime = d / flySpeed;
  damage = damagePoints;
  fractionSide = side;
  t = 0;
  if (engine::TrailRenderer* trail = trailRenderer.get()) {
    // A reused object would otherwise still show the trail of its previous flight.
    trail->Clear();
    trail->colorGradient = fractionSide == FractionSide::Support ? supportGradient : enemyGradient;
  }
  flying = true;
  flyRoutine = StartRoutine(FlyToTarget());
  // The arc takes two steps at least, so a routine that is not running never started.
  if (flying && !flyRoutine.Running()) {
    engine::Debug::LogError(
        engine::Format("Projectile '{0}' was launched while switched off; it does not fly", gameObject().name()));
    flying = false;
  }
}

float Projectile::FlightStep(float deltaTime) const {
  // A zero distance makes the time 0, and a zero speed makes it infinite or NaN. A full step then
  // ends the arc on the next frame; the negated test is what catches NaN.
  if (!(flyTime > 0) || !std::isfinite(flyTime)) return 1;
  return deltaTime / flyTime;
}

engine::Vector3 Projectile::GetPositionOnTrajectory(float time) const {
  // Only the straight line is clamped. The curve gets the raw time, so past 1 the point stays over
  // the target and only its height can change.
  const float s = engine::Clamp01(time);
  engine::Vector3 p = launchPoint + (targetPoint - launchPoint) * s;
  p.y += yFlyTrajectory.Evaluate(time) * yFlyWeigth;
  return p;
}

engine::Routine Projectile::FlyToTarget() {
  while (true) {
    if (!(t < 1)) {
      // The arc's end is the target point, whatever the last frame's step.
      transform().SetPosition(GetPositionOnTrajectory(1));
      OnArcEnd();
      co_return;
    }
    const engine::Vector3 position = GetPositionOnTrajectory(t);
    transform().SetPosition(position);
    // Faces the shot along the arc by looking at a point slightly later; when the two points
    // coincide there is no direction to face.
    const engine::Vector3 ahead = GetPositionOnTrajectory(t + LOOK_AHEAD) - position;
    transform().SetRotation(engine::Magnitude(ahead) > engine::VECTOR_EPSILON ? engine::LookRotation(ahead, engine::Up())
                                                                              : engine::QuaternionIdentity());
    t += FlightStep(engine::Time::deltaTime());
    co_await engine::NextFrame{};
  }
}

IAlive* Projectile::EnemyOn(engine::Collider& other) const {
  IAlive* alive = other.gameObject().GetComponent<IAlive>();
  return alive && alive->GetFractionSide() != fractionSide ? alive : nullptr;
}

IAlive* Projectile::EnemyTouching() const {
  float r = 0.1f;
  if (const auto* sphere = GetComponent<engine::SphereCollider>()) {
    // The largest axis scales the radius: 0.5 at scale (1, -2, 1) searches 1.0.
    const engine::Vector3 scale = transform().lossyScale();
    r = sphere->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  }
  std::array<engine::Collider*, END_CONTACTS> found{};
  const int n = engine::Physics::OverlapSphereNonAlloc(transform().position(), r, found, SPLASH_LAYERS,
                                                       engine::QueryTriggerInteraction::Ignore);
  // Takes the first enemy in the order the query returned them, which need not be the nearest.
  for (int i = 0; i < n; ++i)
    if (engine::Collider* c = found[static_cast<std::size_t>(i)])
      if (IAlive* enemy = EnemyOn(*c)) return enemy;
  return nullptr;
}

void Projectile::OnArcEnd() {
  if (IAlive* enemy = EnemyTouching()) enemy->GetDamage(damage);
  ReturnToPool();
}

void Projectile::OnTriggerEnter(engine::Collider& other) {
  if (!flying) return;
  IAlive* enemy = EnemyOn(other);
  if (!enemy) return;
  enemy->GetDamage(damage);
  ReturnToPool();
}

void Projectile::ReturnToPool() {
  if (!flying) return;
  // Cleared before the handlers run, so one that calls back into either return method finds the
  // flight already over.
  flying = false;
  OnProjectileExplosed(*this);
  // The effect is placed before Release, while the object is still at the point of impact.
  if (!hitParticle.empty()) engine::ObjectPool::TakeObject(hitParticle, transform().position());
  Release();
}

void Projectile::ReturnToPoolWithouFX() {
  if (!flying) return;
  flying = false;
  Release();
}

void Projectile::Release() {
  flyRoutine.Stop();
  if (engine::ObjectPool::IsPooled(gameObject())) {
    engine::ObjectPool::Release(gameObject());
    return;
  }
  engine::Debug::LogWarning(
      engine::Format("Projectile '{0}' is not from a pool; it is switched off instead", gameObject().name()));
  gameObject().SetActive(false);
}

}  // namespace game
