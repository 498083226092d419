#pragma once
// The player's vehicle (content: vehicle.json): its stats, the two upgrade
// bars, the tier bodies and gold bodies with their guns, and the camera set.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/math/Math.h"
#include "game/data/GameEnums.h"
#include "game/data/UnitData.h"
#include "game/data/UpgradeRecords.h"

namespace game {

struct GameContent;

struct VehicleGunInfo {
  bool isDouble = false;
  std::string projectile;  // pool name (projectiles.json)
  std::string sound;       // sounds.json; empty for none
  int shootCount = 1;
  float damageModifier = 1;
  engine::Vector3 muzzle{0, 1.5f, 2};
  engine::Vector3 secondMuzzle{0, 1.5f, 2};
  /// Which damage mesh (0..2) it sits on: it fires once that part of the bar is reached.
  int damageMesh = 0;
};

struct VehicleBodyInfo {
  std::string name;  // template name
  engine::Vector3 size{2.6f, 1.6f, 4};
  std::string material;
  float healthBarHeight = 3.5f;
  std::vector<VehicleGunInfo> guns;
  std::string controller;  // a gold body's animator controller, one of VehicleContent::animators
};

struct CameraInfo {
  CameraType type = CameraType::MenuDefaultCamera;
  /// "none" (placed), "target" (the camera target) or "player" (the vehicle).
  std::string follow = "none";
  engine::Vector3 position{0, 0, 0};  // placed: world position; else the body offset
  float pitch = 45;
  float yaw = 0;
  float fieldOfView = 50;
  bool look = false;  // looks at what it follows
};

struct VehicleContent {
  UnitData unitData;
  engine::Vector3 body{2.6f, 1.6f, 4};
  int obstacleLayer = 10;
  std::string tierSaveKey = "Player_Tier";
  UpgradeSO health;
  UpgradeSO damage;
  std::vector<VehicleBodyInfo> tiers;
  std::vector<VehicleBodyInfo> goldBodies;  // by GoldVehicleType
  std::string deadMaterial = "Burnt";
  std::string controller;  // the vehicle's animator controller, one of `animators`
  /// The animator controllers of the vehicle and its gold bodies.
  std::vector<engine::AnimatorController> animators;
  std::vector<CameraInfo> cameras;  // by CameraType, ten
  float cameraBlend = 0.6f;
  float shakeGain = 1;
  engine::Vector3 bodyFromPos{0, 30, -30};
  engine::Vector3 bodyToPos{0, 16, -18};

  static constexpr int BODY_COUNT = 6;
  /// Reads and checks vehicle.json against the rest of the content.
  static VehicleContent Load(const std::filesystem::path& folder, const GameContent& game);
};

}  // namespace game
