#pragma once
#include <functional>

#include "engine/core/Scene.h"

namespace game {

struct GameContent;

/// What the screens add to the player's squad: `squad` is its root, `vehicle`
/// the vehicle under it.
using PlayerSquadLook = std::function<void(engine::GameObject& squad, engine::GameObject& vehicle)>;

/// Registers the player's squad (which carries the vehicle) and every tier
/// and gold body of the vehicle content.
void RegisterVehicleTemplates(const GameContent& content, PlayerSquadLook look = {});

/// The upgrade menu with its bars and tier panel on the upgrade window.
void BuildUpgradeWindow(engine::GameObject& page, const GameContent& content);

/// The ten virtual cameras, their handler, rig and target, and the main
/// camera's brain, and the gold-vehicle offer.
struct CameraServices {
  class CameraHandler* cameraHandler = nullptr;
  class CameraTarget* cameraTarget = nullptr;
  class ProjectileTarget* projectileTarget = nullptr;
  class GoldVehicleManager* goldVehicleManager = nullptr;
};
CameraServices BuildCameras(engine::Scene& scene, const GameContent& content, engine::GameObject& mainCamera);

}  // namespace game
