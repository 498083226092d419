#pragma once
#include "engine/physics/LayerMask.h"

namespace game {

/// Trigger volumes that only their owners read: the target holders' boxes
/// and the enemy groups' wake-up volumes.
inline constexpr int BATTLE_TRIGGER_LAYER = 2;
/// Every projectile in flight.
inline constexpr int PROJECTILE_LAYER = 9;
/// What an explosion can hit: everything but trigger volumes and other shots.
inline constexpr int SPLASH_LAYERS =
    engine::LayerMask::ALL_LAYERS & ~engine::LayerMask::GetMask({BATTLE_TRIGGER_LAYER, PROJECTILE_LAYER});

}  // namespace game
