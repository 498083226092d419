#include "game/battle/weapons/ExplosionProjectile.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/battle/level/Ground.h"
#include "game/core/LevelManager.h"

namespace game {

void ExplosionProjectile::Inject(engine::Container& c) { levelManager = c.Resolve<LevelManager>(); }

void ExplosionProjectile::Awake() {
  Projectile::Awake();
  // At least one slot, even when collidersLength is zero or negative.
  colliders.assign(static_cast<std::size_t>(std::max(collidersLength, 1)), nullptr);
  hits.reserve(colliders.size());
}

void ExplosionProjectile::OnTriggerEnter(engine::Collider& other) {
  if (!flying) return;
  if (other.gameObject().GetComponent<Ground>()) {
    ReturnToPool();
    return;
  }
  IAlive* enemy = EnemyOn(other);
  if (!enemy) return;
  enemy->GetDamage(damage);
  DoSplashDamage();
}

void ExplosionProjectile::DoSplashDamage() {
  if (!flying) return;
  t = 0;
  const engine::Vector3 center = transform().position();
  const float splash = projectileData.splashDamageRadius;
  // Damage may switch colliders and fighters off, so the victims are
  // gathered first.
  hits.clear();
  auto gather = [&](engine::Collider* c) {
    if (!c) return;
    if (IAlive* a = c->gameObject().GetComponent<IAlive>()) hits.emplace_back(a);
  };
  const LevelManager* level = levelManager.get();
  if (level && level->IsBonusLevel()) {
    for (engine::Collider* c : engine::Physics::OverlapSphere(center, splash, layerMask,
                                                               engine::QueryTriggerInteraction::Ignore))
      gather(c);
  } else {
    if (colliders.empty()) colliders.assign(static_cast<std::size_t>(std::max(collidersLength, 1)), nullptr);
    const int n = engine::Physics::OverlapSphereNonAlloc(center, splash, colliders, layerMask,
                                                         engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) gather(colliders[static_cast<std::size_t>(i)]);
  }
  // A victim switched off by an earlier victim's fall (the level's end puts
  // the losing side away) is no longer in the battle and takes nothing.
  for (const auto& hit : hits)
    if (IAlive* a = hit.get(); a && a->SceneObject().activeInHierarchy()) a->GetDamage(damage);
  hits.clear();
  ReturnToPool();
}

}  // namespace game
