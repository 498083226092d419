#pragma once
// What the targeting, the guns and the enemy groups add to the battle's
// templates: each fighter's target holder and gun, the squads' formation
// points and the enemy groups (through the unit-template hooks), the pooled
// projectiles and hit particles, and each level's ground, finish line and
// enemy spawn points.
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/scenes/UnitTemplates.h"
#include "game/data/BattleContent.h"
#include "game/data/SoundSO.h"

namespace game {

/// The hooks for RegisterUnitTemplates: player's units get a holder that
/// reads the registry's enemy list, enemies one that reads its list of the
/// player's fighters; every unit gets the gun of `battle` (one muzzle in
/// front by default) firing its data's projectile with its shoot sound from
/// `sounds`.
UnitTemplateHooks MakeBattleHooks(const BattleContent& battle, const std::vector<SoundSO>& sounds);

/// Registers the projectile, hit-particle and formation-point templates and
/// remembers the pools CreateProjectilePools makes.
void RegisterBattleTemplates(const BattleContent& battle);

/// Makes the projectile and hit-particle pools in the active scene and keeps
/// shots and trigger volumes out of each other's contacts; the game scene's
/// builder calls it.
void CreateProjectilePools();

/// Lets the remains of the dead (REMAINS_LAYER) touch only the ground and
/// the walls on `edgeLayer`; the game scene's builder calls it.
void SetUpRemainsLayer(int edgeLayer);

/// Adds a level's ground (with the navigation mesh built from it when the
/// level is created), the walls along its edges (on `edgeLayer`, the layer the
/// player's vehicle stops at), finish point and enemy spawn points to the root
/// of its template.
/// A crowd capacity above 0 reserves room for that many agents.
void FillLevelTemplate(engine::GameObject& level, const LevelLayoutInfo& layout, int edgeLayer,
                       std::size_t crowdCapacity = 0);

/// The template name of a projectile of projectiles.json.
std::string ProjectileTemplateName(std::string_view projectile);

/// A lone formation point (a UnitPosition), copied by a RandomPositionHandler.
inline constexpr const char* FORMATION_POINT_TEMPLATE = "FormationPoint";

/// How far around its fighters an enemy group notices the player's units.
inline constexpr float GROUP_WAKE_MARGIN = 8;
inline constexpr float GROUP_WAKE_HEIGHT = 6;

}  // namespace game
