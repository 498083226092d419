#pragma once
#include "game/data/Content.h"

namespace game {

/// Registers every named template the game creates from content.
void RegisterTemplates(const GameContent& content);

}  // namespace game
