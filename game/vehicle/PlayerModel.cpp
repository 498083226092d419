#include "game/vehicle/PlayerModel.h"

#include <algorithm>
#include <climits>

#include "game/core/GameStateManager.h"
#include "game/vehicle/UpgradeMenu.h"

namespace game {

namespace {
int Stat(int base, int count, int amount) {
  // Base 100 with 3 purchases of 20 gives 160; the wider type and the clamp prevent overflow.
  long long v = static_cast<long long>(base) + static_cast<long long>(count) * amount;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
}  // namespace

void PlayerModel::Inject(engine::Container& c) {
  upgradeMenu = c.Resolve<UpgradeMenu>();
  stateManager = c.Resolve<GameStateManager>();
}

void PlayerModel::Awake() {
  BindService(*this);
  healthPoints = unitData.healthPoints;
  damagePoints = unitData.damagePoints;
}

void PlayerModel::Start() {
  if (UpgradeMenu* menu = upgradeMenu.get())
    menu->UpgradeCountChanged.Subscribe(*this, [this](UpgradeType type, int count) { OnUpgradeCount(type, count); });
}

void PlayerModel::OnUpgradeCount(UpgradeType type, int count) {
  if (type == UpgradeType::Damage) {
    damagePoints = Stat(unitData.damagePoints, count, damageSO.statUpgradeAmount);
  } else if (type == UpgradeType::Health) {
    healthPoints = Stat(unitData.healthPoints, count, healthSO.statUpgradeAmount);
    HealthChanged(healthPoints);
  } else {
    return;
  }
  if (spawnUpdate) {
    spawnUpdate = false;
    if (GameStateManager* state = stateManager.get()) state->e_onAllUnitsLoading();
  } else if (engine::ParticleSystem* fx = upgradeFx.get()) {
    fx->Play();
  }
}

}  // namespace game
