#pragma once
// The level bosses (content: bosses.json): the camp with its shooters,
// towers and debris; the monster templates; the mini-boss tank and its patrol
// zones; the bonus level's monster and target points.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/data/UnitData.h"

namespace game {

struct GameContent;

struct BossTowerInfo {
  engine::Vector3 position{0, 0, 0};  // in the level's frame
  UnitData data;                      // health, damage, range, attack speed, projectile
  int soldiers = 2;
};

struct CampInfo {
  engine::Vector3 position{0, 0, 60};
  UnitData data;
  std::string controller;  // the shooters' animator controller
  int shooters = 3;
  int debris = 6;
  std::vector<BossTowerInfo> towers;
};

struct MiniBossInfo {
  UnitData data;  // damage, range, speed and projectile; the health is the vehicle's
  float cooldown = 5;
  float minCooldown = 1, maxCooldown = 3;
  engine::Vector3 position{0, 0, 50};
  std::vector<std::vector<engine::Vector3>> zones;  // patrol points per zone, in use order
};

struct BonusInfo {
  engine::Vector3 position{0, 0, 90};  // where the monster starts
  engine::Vector3 vehiclePosition{0, 0, 0};
  float moveSpeed = 1.5f;
  float attackDistance = 10;
  std::vector<BossTowerInfo> towers;  // the target points besides the vehicle
};

struct BossContent {
  CampInfo camp;
  /// The monster templates, by the index the monster spawn point picks.
  std::vector<UnitData> kaijus;
  /// Kaiju levels up to this one take a fixed template; the later ones a
  /// random one from index KAIJU_FIRST_RANDOM on.
  static constexpr int KAIJU_FIXED_UNTIL_LEVEL = 20;
  static constexpr int KAIJU_FIRST_RANDOM = 4;
  engine::Vector3 kaijuPosition{0, 0, 60};
  MiniBossInfo miniBoss;
  BonusInfo bonus;

  static constexpr const char* CAMP_CONTROLLER = "Infantry";
  static constexpr const char* KAIJU_CONTROLLER = "Kaiju";
  static constexpr const char* BONUS_KAIJU_CONTROLLER = "BonusKaiju";

  static BossContent Load(const std::filesystem::path& folder, const GameContent& game);
};

}  // namespace game
