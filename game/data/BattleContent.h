#pragma once
// The battle's shots, guns and level layouts: how each projectile flies and
// what it leaves on a hit (content: weapons.json), which gun a unit carries,
// and where each level puts its ground, enemy spawn points and finish line
// (content: level_layouts.json).  Read and checked once at start: anything
// missing or out of range is a ContentError naming the file and the entry.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/math/Math.h"
#include "engine/ui/Color.h"
#include "game/data/LevelValues.h"
#include "game/data/ProjectileData.h"
#include "game/data/UnitContent.h"

namespace game {

struct GameContent;

/// Which projectile component a shot carries.
SF_ENUM(ProjectileKind, Projectile = 0, ExplosionProjectile = 1, FireballProjectile = 2)
/// Which gun component a unit carries.
SF_ENUM(GunKind, UnitWeapon = 0, MultipleWeapon = 1, TowerUnitWeapon = 2)

/// One key of a shot's height curve.
struct TrajectoryKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

/// A pooled effect left where a shot ends.
struct HitParticleInfo {
  std::string name;  // its pool's name
  float duration = 0.5f;
  int prewarm = 8;
};

struct ProjectileTemplateInfo {
  /// The name of projectiles.json, which is also the shot's pool name
  /// (UnitData.projectilePool).
  std::string name;
  ProjectileKind kind = ProjectileKind::Projectile;
  ProjectileData data;
  float minSpeed = 20;
  float maxSpeed = 40;
  float maxSpeedDistance = 30;
  std::vector<TrajectoryKey> trajectory;
  float yFlyWeigth = 1;
  /// The contact sphere's radius.
  float radius = 0.25f;
  /// The hit particle's pool; empty for none.
  std::string hitParticle;
  engine::Color supportColor{0.3f, 0.6f, 1, 1};
  engine::Color enemyColor{1, 0.35f, 0.25f, 1};
  float trailTime = 0.2f;
  float trailWidth = 0.12f;
  /// Explosive kinds: the most colliders one splash considers.
  int splashBuffer = 16;
  int prewarm = 8;
};

/// A unit template's gun; units without an entry carry one gun with one
/// muzzle in front of the body.
struct GunInfo {
  std::string unit;  // a unit template of units.json
  GunKind kind = GunKind::UnitWeapon;
  /// In the frame of the unit's turning body.
  std::vector<engine::Vector3> muzzles;
  bool isBossGun = false;
};

struct SpawnPointInfo {
  engine::Vector3 position{0, 0, 0};  // in the level's frame
  float yaw = 0;
};

struct LevelLayoutInfo {
  std::string name;
  /// The world z the player's units run to once the attack starts.
  float finishZ = 90;
  engine::Vector3 groundCenter{0, -0.5f, 40};
  engine::Vector3 groundSize{60, 1, 140};
  /// The walls along the ground's edges: height above its top, thickness.
  float edgeHeight = 4;
  float edgeThickness = 1;
  std::vector<SpawnPointInfo> enemySpawns;
};

struct BattleContent {
  std::vector<HitParticleInfo> hitParticles;
  /// One per projectile of projectiles.json.
  std::vector<ProjectileTemplateInfo> projectiles;
  std::vector<GunInfo> guns;
  std::vector<LevelLayoutInfo> layouts;
  /// The layout of each level difficulty, by LevelDifficulty value.
  std::array<std::string, 3> byDifficulty;
  /// Levels that name their own layout: (level template, layout).
  std::vector<std::pair<std::string, std::string>> levelLayouts;

  /// Reads weapons.json and level_layouts.json from `folder`, checked against
  /// the unit content (projectiles, unit templates) and the level templates.
  static BattleContent Load(const std::filesystem::path& folder, const UnitContent& units, const GameContent& game);

  /// The level's own layout, else its difficulty's.  Every level of the
  /// content has one once Load has passed; another name gets the first layout.
  const LevelLayoutInfo& LayoutFor(const LevelTemplateInfo& level) const;
  const LevelLayoutInfo* FindLayout(std::string_view name) const;
  const GunInfo* GunFor(std::string_view unitTemplate) const;
  const ProjectileTemplateInfo* FindProjectile(std::string_view name) const;
};

}  // namespace game
