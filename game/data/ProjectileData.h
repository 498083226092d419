#pragma once

namespace game {

/// How one kind of projectile hurts (content: projectiles.json).
struct ProjectileData {
  bool isHasSplashDamage = false;
  /// Radius of an explosion's damage, in metres.
  float splashDamageRadius = 0;
  /// Only drawn as an editing aid.
  float checkRadius = 0;
};

}  // namespace game
