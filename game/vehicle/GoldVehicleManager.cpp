#include "game/vehicle/GoldVehicleManager.h"

#include <algorithm>
#include <climits>

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "game/camera/CameraHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Saver.h"
#include "game/services/AdsManager.h"

namespace game {

void GoldVehicleManager::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  cameraHandler = c.Resolve<CameraHandler>();
  levelManager = c.Resolve<LevelManager>();
  ads_ = c.Resolve<AdsManager>();
}

void GoldVehicleManager::Awake() {
  showChance = Saver::TryLoadFromJson<ShowChance>(SAVE_KEY);
  if (showChance.chance < 0) {
    engine::Debug::LogError(engine::Format("{0} holds the chance {1}; 0 is used", SAVE_KEY, showChance.chance));
    showChance.chance = 0;
  }
}

void GoldVehicleManager::Start() {
  if (GameStateManager* state = stateManager.get()) state->AttackStarted.Subscribe(*this, [this] { CheckOffer(); });
  if (GameStateManager* state = stateManager.get())
    state->LevelEnded.Subscribe(*this, [this](bool won) { IncreaseShowChance(won ? VICTORY_CHANCE : FAIL_CHANCE); });
}

void GoldVehicleManager::Save() const { Saver::SaveToJson(showChance, SAVE_KEY); }

void GoldVehicleManager::IncreaseShowChance(int increaseAmount) {
  // The sum is formed in long long so it cannot overflow before the clamp: INT_MAX plus 10 stays
  // INT_MAX, and 5 plus -8 becomes 0.
  showChance.chance =
      static_cast<int>(std::clamp<long long>(static_cast<long long>(showChance.chance) + increaseAmount, 0, INT_MAX));
  Save();
}

GoldVehicleType GoldVehicleManager::RandomVehicle() {
  return engine::Random::Range(0, 101) < 50 ? GoldVehicleType::Mecha : GoldVehicleType::Helicopter;
}

void GoldVehicleManager::CheckOffer() {
  if (!isTest) {
    const int roll = engine::Random::Range(0, 101);
    if (showChance.chance < roll) return;
    if (!ads_->HasLoadedAd(AdsManager::EAdType::REWARDED, true)) return;
  }
  const Level* level = levelManager ? levelManager->CurrentLevel() : nullptr;
  if (level && level->levelType == LevelType::BONUS_KAIJU) return;
  TryShowVehiclePanel(RandomVehicle());
  showChance.chance = 0;
  Save();
}

void GoldVehicleManager::TrySpawnGoldVehicle(GoldVehicleType vehicleType) {
  if (CameraHandler* cameras = cameraHandler.get())
    cameras->ChangeToFollowGoldTankCamera(vehicleType == GoldVehicleType::Helicopter ? CameraType::FollowHelicopter
                                                                                      : CameraType::FollowMecha);
  SpawnGoldVehicle(vehicleType);
}

}  // namespace game
