#pragma once
#include "engine/physics/LayerMask.h"

namespace game {

/// Trigger volumes that only their owners read: the target holders' boxes
/// and the enemy groups' wake-up volumes.
inline constexpr int BATTLE_TRIGGER_LAYER = 2;
/// Every projectile in flight.
inline constexpr int PROJECTILE_LAYER = 9;
/// The battlefield's ground.
inline constexpr int GROUND_LAYER = 11;
/// What the dead leave behind: ragdoll bones and flying wreck parts.  They
/// land on the ground, stop at the walls and touch nothing else, so no shot,
/// trigger or other body ever meets them.
inline constexpr int REMAINS_LAYER = 12;
/// What a shot or an explosion can hit: everything but trigger volumes, other
/// shots and the remains of the dead.
inline constexpr int SPLASH_LAYERS =
    engine::LayerMask::ALL_LAYERS &
    ~engine::LayerMask::GetMask({BATTLE_TRIGGER_LAYER, PROJECTILE_LAYER, REMAINS_LAYER});

}  // namespace game
