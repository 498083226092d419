#include "game/battle/weapons/Projectile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/time/Time.h"
#include "game/battle/level/BattleLayers.h"
#include "game/battle/fighters/IAlive.h"

namespace game {

void Projectile::Awake() {
  trailRenderer = GetComponent<engine::TrailRenderer>();
  contactSphere = GetComponent<engine::SphereCollider>();
}

float Projectile::SpeedFor(float distance) const {
  const float fraction = maxSpeedDistance > 0 ? engine::Clamp01(distance / maxSpeedDistance) : 1.0f;
  return minSpeed + (maxSpeed - minSpeed) * fraction;
}

void Projectile::Init(engine::Vector3 targetPos, int damagePoints, FractionSide side, std::string_view objectPool) {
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
  if (!(flyTime > 0) || !std::isfinite(flyTime)) return 1;
  return deltaTime / flyTime;
}

engine::Vector3 Projectile::GetPositionOnTrajectory(float time) const {
  const float s = engine::Clamp01(time);
  engine::Vector3 p = launchPoint + (targetPoint - launchPoint) * s;
  p.y += yFlyTrajectory.Evaluate(time) * yFlyWeigth;
  return p;
}

engine::Routine Projectile::FlyToTarget() {
  while (true) {
    const engine::Vector3 from = transform().position();
    if (!(t < 1)) {
      // The arc's end is the target point, whatever the last frame's step.
      const engine::Vector3 end = GetPositionOnTrajectory(1);
      transform().SetPosition(end);
      SweepContacts(from, end);
      if (flying) OnArcEnd();
      co_return;
    }
    const engine::Vector3 position = GetPositionOnTrajectory(t);
    transform().SetPosition(position);
    SweepContacts(from, position);
    if (!flying) co_return;
    const engine::Vector3 ahead = GetPositionOnTrajectory(t + LOOK_AHEAD) - position;
    transform().SetRotation(engine::Magnitude(ahead) > engine::VECTOR_EPSILON ? engine::LookRotation(ahead, engine::Up())
                                                                              : engine::QuaternionIdentity());
    t += FlightStep(engine::Time::deltaTime());
    co_await engine::NextFrame{};
  }
}

float Projectile::ContactRadius() const {
  float r = 0.1f;
  const engine::SphereCollider* sphere = contactSphere.get();
  if (!sphere) sphere = GetComponent<engine::SphereCollider>();
  if (sphere) {
    const engine::Vector3 scale = transform().lossyScale();
    r = sphere->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  }
  return r;
}

// The physics step sees a shot only where a frame left it, so a fast shot, a
// long frame or a last frame between two steps could pass a fighter untouched
// (and, on the fixed step, miss it the same way at every try).  So every frame
// the shot's way since the last one is followed by a ray (whatever its centre
// passed through, nearest first) and its sphere is checked where it stands
// now; each collider met is handled as a contact until the shot ends.
void Projectile::SweepContacts(engine::Vector3 from, engine::Vector3 to) {
  // A contact may switch colliders off: the ones met are held by handle.
  std::vector<engine::Ref<engine::Collider>> met;
  std::vector<engine::RaycastHit> passed;
  std::array<engine::Collider*, END_CONTACTS> found{};
  const int n = engine::Physics::SweepSphere(from, to, ContactRadius(), passed, found, SPLASH_LAYERS,
                                             engine::QueryTriggerInteraction::Ignore);
  met.reserve(passed.size() + static_cast<std::size_t>(n));
  for (const engine::RaycastHit& hit : passed) met.emplace_back(hit.collider);
  for (int k = 0; k < n; ++k) met.emplace_back(found[static_cast<std::size_t>(k)]);
  for (const auto& c : met) {
    if (!flying) return;
    if (engine::Collider* collider = c.get()) OnTriggerEnter(*collider);
  }
}

IAlive* Projectile::EnemyOn(engine::Collider& other) const {
  IAlive* alive = other.gameObject().GetComponent<IAlive>();
  return alive && alive->GetFractionSide() != fractionSide ? alive : nullptr;
}

void Projectile::OnArcEnd() { ReturnToPool(); }

void Projectile::OnTriggerEnter(engine::Collider& other) {
  if (!flying) return;
  IAlive* enemy = EnemyOn(other);
  if (!enemy) return;
  enemy->GetDamage(damage);
  ReturnToPool();
}

void Projectile::ReturnToPool() {
  if (!flying) return;
  flying = false;
  OnProjectileExplosed(*this);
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
