#pragma once
#include <vector>

#include "engine/physics/Collider.h"
#include "game/battle/level/BattleLayers.h"
#include "game/battle/fighters/IAlive.h"
#include "game/battle/weapons/Projectile.h"

namespace game {

class LevelManager;

/// A shell that explodes: on a fighter of the other side, and where its arc
/// ends, it hurts everything with a fighter on it within
/// projectileData.splashDamageRadius (whatever its side; the fighter hit
/// directly is hit again when it lies inside).  It stops harmlessly on
/// Ground.
class ExplosionProjectile : public Projectile {
 public:
  // Set by the template that builds the object.
  /// The most colliders one splash considers on an ordinary level (the
  /// bonus level has no limit).
  int collidersLength = 16;
  int layerMask = SPLASH_LAYERS;

  /// Hurts what lies within the splash radius, then back to the pool.
  void DoSplashDamage();

  void OnTriggerEnter(engine::Collider& other) override;

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void OnArcEnd() override { DoSplashDamage(); }

 private:
  std::vector<engine::Collider*> colliders;  // the splash query's buffer
  std::vector<engine::Ref<IAlive>> hits;     // reused, so a splash allocates nothing
  engine::Ref<LevelManager> levelManager;
};

}  // namespace game
