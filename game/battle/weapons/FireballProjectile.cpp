/*
 * Reuses the explosion's launch and splash, but starts a flame at launch and leaves out the Ground
 * test, so terrain contacts are ignored.
 */
#include "game/battle/weapons/FireballProjectile.h"

namespace game {

void FireballProjectile::Init(engine::Vector3 targetPos, int damagePoints, FractionSide side,
                              std::string_view objectPool) {
  ExplosionProjectile::Init(targetPos, damagePoints, side, objectPool);
  if (engine::ParticleSystem* p = fx.get()) p->Play();
}

void FireballProjectile::OnTriggerEnter(engine::Collider& other) {
  if (!flying) return;
  IAlive* enemy = EnemyOn(other);
  if (!enemy) return;
  enemy->GetDamage(damage);
  DoSplashDamage();
}

}  // namespace game
