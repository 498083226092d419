#pragma once
// The bosses' scene parts, built from bosses.json: the camp with its towers
// and debris, the monster templates and their spawn point, the mini-boss
// tank with its patrol zones, and the bonus level's monster and target
// points.
#include <string>

#include "engine/core/GameObject.h"
#include "game/data/BossContent.h"
#include "game/data/GameEnums.h"

namespace game {

/// Registers the monster templates ("Kaiju_1", ...), each a group holding one monster.
void RegisterBossTemplates(const BossContent& bosses);

/// Adds the boss of a level of that type to the root of its template
/// (nothing for an ordinary level).
void FillBossLevel(engine::GameObject& level, LevelType type, const BossContent& bosses);

/// The template name of the monster at `index` of the content's list.
std::string KaijuTemplateName(std::size_t index);

}  // namespace game
