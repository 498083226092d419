#pragma once
// The scene's three UI layouts (tutorial, bonus level, standard) as templates.
#include "game/data/Content.h"

namespace game {

void RegisterLayoutTemplates(const GameContent& content);

}  // namespace game
