#include "game/scenes/ServicesInstaller.h"

#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/core/PauseManager.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/camera/CameraHandler.h"
#include "game/vehicle/GoldVehicleManager.h"
#include "game/progression/TutorialManager.h"

namespace game {

namespace {
template <class T>
void Bind(engine::Container& c, const engine::Ref<T>& service) {
  if (T* s = service.get()) c.BindInstance<T>(*s);
}
}  // namespace

void ServicesInstaller::InstallBindings(engine::Container& container) const {
  // The order of the full set: gold-vehicle manager, game state, unit
  // registry, wallet, level manager, camera handler, projectile target,
  // camera target, pause registry, tutorial.
  Bind(container, goldVehicleManager);
  Bind(container, stateManager);
  Bind(container, unitManager);
  Bind(container, moneyWallet);
  Bind(container, levelManager);
  Bind(container, cameraHandler);
  Bind(container, projectileTarget);
  Bind(container, cameraTarget);
  Bind(container, pauseManager);
  Bind(container, tutorialManager);
}

}  // namespace game
