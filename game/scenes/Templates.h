#pragma once

namespace game {

struct GameContent;

/// Registers every named template the game creates from content.
void RegisterTemplates(const GameContent& content);

/// The template of the board's pooled spawn puff.
inline constexpr const char* SPAWN_FX_TEMPLATE = "Fx_SpawnPuff";

}  // namespace game
