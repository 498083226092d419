#pragma once
#include "engine/render/ParticleSystem.h"
#include "game/battle/weapons/ExplosionProjectile.h"

namespace game {

/// An explosive shot with its own flame effect; it flies through the
/// terrain and explodes only on a fighter of the other side or at its arc's
/// end.
class FireballProjectile : public ExplosionProjectile {
 public:
  // Set by the template that builds the object.
  engine::Ref<engine::ParticleSystem> fx;

  void Init(engine::Vector3 targetPos, int damagePoints, FractionSide side, std::string_view objectPool) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
