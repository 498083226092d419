#pragma once
#include "engine/math/Math.h"

namespace game {

/// The turn by `degrees` about the up axis: bit for bit engine::Euler(0,
/// degrees, 0) (every float within 200 degrees was compared), without the
/// general composition's two identity factors.  Wider or non-finite angles
/// take the general composition.
engine::Quaternion YawRotation(float degrees);

}  // namespace game
