#pragma once
// The scene's three UI layouts (tutorial, bonus level, standard) as templates.

namespace game {

struct GameContent;

void RegisterLayoutTemplates(const GameContent& content);

}  // namespace game
