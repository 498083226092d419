#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "game/services/ServiceLinks.h"

namespace game {

/// Build index of each scene in the build list.
constexpr int LOADER_SCENE = 0;
constexpr int GAME_SCENE = 1;

/// The game's scenes in build order: the loader first, the game scene next.
/// The loader builds its services on `platforms` (by default the local
/// stand-ins).
std::vector<engine::SceneEntry> BuildList(ServicePlatforms platforms = {});

}  // namespace game
