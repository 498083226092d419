#include "game/battle/weapons/UnitWeapon.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/pool/ObjectPool.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/weapons/Projectile.h"
#include "game/battle/targeting/TargetHolder.h"
#include "game/core/AudioManager.h"
#include "game/battle/fighters/Model.h"

namespace game {

void UnitWeapon::Awake() {
  animationManager = gameObject().GetComponentInParent<AnimationManager>();
  model = gameObject().GetComponentInParent<Model>();
  if (!targetHolder) targetHolder = gameObject().GetComponentInChildren<TargetHolder>(true);
  if (!shootPoint) shootPoint = &transform();
  // Without this return a boss gun would also shoot on the clip's event, on top of its owner's
  // timer.
  if (isBossGun) return;
  if (AnimationManager* a = animationManager.get())
    a->ShootProjectile.Subscribe(*this, [this] { Shoot(); });
  else
    engine::Debug::LogError(engine::Format("Gun on '{0}': no AnimationManager at or above it, so it never fires",
                                           gameObject().name()));
}

void UnitWeapon::Inject(engine::Container& c) { audioManager = c.Resolve<AudioManager>(); }

int UnitWeapon::Damage() const {
  const Model* m = model.get();
  // Read anew for each shot, so a changed damagePoints applies from the next projectile; without a
  // model the projectile gets 0.
  return m ? m->damagePoints : 0;
}

bool UnitWeapon::Fire(engine::Transform& muzzle, FractionSide side) {
  TargetHolder* holder = targetHolder.get();
  if (!holder) return false;
  Projectile* p = engine::ObjectPool::Take<Projectile>(projectilePool, muzzle.position(), muzzle.rotation());
  if (!p) return false;
  // The projectile receives its pool's name along with its target.
  p->Init(holder->GetNearestEnemy(), Damage(), side, projectilePool);
  ++shotsFired;
  return true;
}

void UnitWeapon::PlayShootSound() {
  if (shootSound.clip.empty()) return;
  if (AudioManager* audio = audioManager.get()) audio->PlayEffect(shootSound);
}

void UnitWeapon::Shoot() {
  TargetHolder* holder = targetHolder.get();
  engine::Transform* muzzle = shootPoint.get();
  if (!holder || !muzzle || !holder->EnemyInRange()) return;
  const FractionSide side = isBossGun ? FractionSide::Enemy : holder->CurrentFractionSide();
  if (Fire(*muzzle, side)) PlayShootSound();
}

}  // namespace game
