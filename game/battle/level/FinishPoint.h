#pragma once
#include "game/core/Singleton.h"

namespace game {

/// Marks the finish line: its world z is where the player's units run to
/// once the attack starts.
class FinishPoint : public Singleton<FinishPoint> {};

}  // namespace game
