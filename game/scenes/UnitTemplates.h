#pragma once
// The battle's templates, built from the unit content: one per unit type and
// side, one squad template per player's unit type, one per enemy group, and
// the pooled death effects.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/data/UnitContent.h"

namespace game {

/// Parts other areas of the game add to the templates built here; each hook
/// left empty is skipped.
struct UnitTemplateHooks {
  /// Fills the child object made for a fighter's target holder.
  std::function<void(engine::GameObject& holder, const UnitTemplateInfo& unit)> targetHolder;
  /// Adds a fighter's gun to its root object (it listens to the
  /// AnimationManager's ShootProjectile).
  std::function<void(engine::GameObject& unit, const UnitTemplateInfo& info)> gun;
  /// Fills one formation point of a player's squad.
  std::function<void(engine::GameObject& point)> formationPoint;
  /// Adds the enemy-group component to a group template's root, whose
  /// children are the group's fighters.
  std::function<void(engine::GameObject& group, const EnemyGroupInfo& info)> enemyGroup;
  /// Adds what a board squad shows over itself (its stars) to a squad template's root.
  std::function<void(engine::GameObject& squad)> squad;
};

/// Registers the unit, squad, enemy-group and effect templates, and the
/// meshes, materials, animator controllers and configuration objects
/// (UnitData by unit template name, ProjectileData by projectile name,
/// EnemyTierData as ENEMY_TIERS) they use.
void RegisterUnitTemplates(const UnitContent& content, const UnitTemplateHooks& hooks = {});

/// A one-shot particle effect that plays when taken from the pool `pool` and
/// goes back to it when it stops.
std::unique_ptr<engine::GameObject> BuildPooledEffect(const std::string& name, const std::string& pool,
                                                      float duration);

/// Makes the pools of the death effects in the active scene; the game scene's
/// builder calls it.
void CreateFighterPools();

inline constexpr const char* DEATH_POOF_TEMPLATE = "Fx_DeathPoof";
inline constexpr const char* EXPLOSION_TEMPLATE = "Fx_ExplosionWithArea";

}  // namespace game
