#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/data/GameEnums.h"
#include "game/data/SoundSO.h"

namespace game {

class AnimationManager;
class AudioManager;
class Model;
class Projectile;
class TargetHolder;

/// A unit's gun: each shooting event of its owner's attack clip fires one
/// projectile at the nearest target, when one is in range.  A boss gun is
/// fired by its owner's own timer instead and its shots always fly for the
/// enemy side.
class UnitWeapon : public engine::Component {
 public:
  // Set by the template that builds the object.
  engine::Ref<TargetHolder> targetHolder;
  /// The muzzle.
  engine::Ref<engine::Transform> shootPoint;
  /// The named pool of the gun's projectiles.
  std::string projectilePool;
  bool isBossGun = false;
  /// Played at every shot; no sound when its clip is empty.
  SoundSO shootSound;

  virtual void Shoot();

  void Inject(engine::Container& c) override;

  int ShotsFired() const { return shotsFired; }

 protected:
  void Awake() override;

  /// Takes a projectile at `muzzle` and launches it at the holder's nearest
  /// target for `side`; false when the pool gave none.
  bool Fire(engine::Transform& muzzle, FractionSide side);
  void PlayShootSound();
  int Damage() const;

  engine::Ref<AnimationManager> animationManager;
  engine::Ref<Model> model;
  engine::Ref<AudioManager> audioManager;  // the scene's sound service, injected
  int shotsFired = 0;
};

}  // namespace game
