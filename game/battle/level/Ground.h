#pragma once
#include "engine/core/Component.h"

namespace game {

/// Marks terrain colliders: explosive shells that touch one stop there.
class Ground : public engine::Component {};

}  // namespace game
