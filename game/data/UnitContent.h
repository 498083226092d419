#pragma once
// The battle's content: unit types and their stats, how each unit template is
// put together, the enemy groups and tiers, projectiles and the animator
// controllers.  Read and checked once at start, like the rest of the content:
// anything missing or out of range is a ContentError naming the file.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Enum.h"
#include "engine/math/Math.h"
#include "engine/ui/Color.h"
#include "game/data/EnemyTierData.h"
#include "game/data/GameEnums.h"
#include "game/data/ProjectileData.h"
#include "game/data/SoundSO.h"
#include "game/data/UnitData.h"

namespace game {

/// How a unit template is built and which fighter component it carries.
SF_ENUM(UnitKind, Stickman = 0, Vehicle = 1, Artillery = 2, Helicopter = 3)

/// A piece that flies off a destroyed vehicle.
struct WreckPartInfo {
  std::string mesh;
  engine::Vector3 position{0, 0, 0};  // in the vehicle's frame
  engine::Vector3 size{1, 1, 1};
};

struct UnitTemplateInfo {
  std::string name;  // the unit template's registered name
  /// Player's units: their type; enemies: Null.
  UnitType type = UnitType::Null;
  /// Player's units: the name of the squad template of this type.
  std::string squad;
  UnitKind kind = UnitKind::Stickman;
  UnitData data;
  std::string controller;
  /// Artillery only: the crew figure's controller.
  std::string crewController;
  /// Figures: one model per level up to the gold rank (player's units; one
  /// for enemies).  Vehicles: three sets of meshes shown together (one for
  /// enemies).
  std::vector<std::vector<std::string>> looks;
  /// Figures: the weapon, and the weapon of the gold rank.
  std::string weapon;
  std::string goldWeapon;
  std::string material;
  std::string deadMaterial;
  /// Figures: (radius, height, 0) of the body; vehicles: the box of the hull.
  engine::Vector3 body{0.4f, 1.8f, 0};
  std::vector<WreckPartInfo> parts;
};

struct GroupMemberInfo {
  std::string unit;  // an enemy unit template
  engine::Vector3 position{0, 0, 0};
  float yaw = 180;
};

struct EnemyGroupInfo {
  std::string name;  // the enemy-group template's registered name
  std::vector<GroupMemberInfo> members;
};

struct ProjectileInfo {
  std::string name;
  ProjectileData data;
};

struct MaterialInfo {
  std::string name;
  engine::Color color;
};

struct UnitContent {
  /// One per player unit type, indexed by UnitType value - 1 (Rifleman first).
  std::vector<UnitTemplateInfo> support;
  std::vector<UnitTemplateInfo> enemies;
  /// The squad template of the player's vehicle; the vehicle registers it.
  std::string playerSquad;
  std::vector<EnemyGroupInfo> enemyGroups;
  EnemyTierData enemyTiers;
  std::vector<ProjectileInfo> projectiles;
  std::vector<MaterialInfo> materials;
  std::vector<engine::AnimatorController> controllers;

  /// Reads units.json, enemy_tiers.json, projectiles.json and animators.json
  /// from `folder`; `sounds` are the sounds the units may name.  Throws
  /// ContentError naming the file and the entry at fault.
  static UnitContent Load(const std::filesystem::path& folder, const std::vector<SoundSO>& sounds);

  /// The unit and squad template names, indexed by UnitType value - 1; the
  /// squad list goes on to the player's vehicle squad (Player), with no
  /// template for Null.
  std::vector<std::string> UnitTemplateNames() const;
  std::vector<std::string> SquadTemplateNames() const;
  /// A player's or enemy unit template by name, or null.
  const UnitTemplateInfo* FindUnit(std::string_view templateName) const;

  /// Figures of the player's squads have one model per level up to this; the
  /// gold levels above it keep the last model with the gold weapon.
  static constexpr int STICKMAN_LOOKS = 4;
  /// Vehicles of the player's squads show one of three looks.
  static constexpr int VEHICLE_LOOKS = 3;
  /// The shot is the "Shoot" event of this state of each unit's controller.
  static constexpr std::string_view ATTACK_STATE = "Distance Attack";
  static constexpr std::string_view SHOOT_EVENT = "Shoot";
};

}  // namespace game
