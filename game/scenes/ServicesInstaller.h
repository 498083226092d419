#pragma once
#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace game {

class CameraHandler;
class CameraTarget;
class GameStateManager;
class GoldVehicleManager;
class ProjectileTarget;
class LevelManager;
class MoneyWallet;
class PauseManager;
class TutorialManager;
class UnitManager;

/// Binds the game scene's shared services in the container, as single
/// instances that exist already, before any component's creation step.
class ServicesInstaller : public engine::Component {
 public:
  // References set by the template, bound in this order.
  engine::Ref<GameStateManager> stateManager;
  engine::Ref<UnitManager> unitManager;
  engine::Ref<MoneyWallet> moneyWallet;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<PauseManager> pauseManager;
  engine::Ref<GoldVehicleManager> goldVehicleManager;
  engine::Ref<CameraHandler> cameraHandler;
  engine::Ref<ProjectileTarget> projectileTarget;
  engine::Ref<CameraTarget> cameraTarget;
  engine::Ref<TutorialManager> tutorialManager;

  void InstallBindings(engine::Container& container) const;
};

}  // namespace game
