#pragma once
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "game/data/GameEnums.h"
#include "game/data/UpgradeRecords.h"
#include "game/services/ServiceRef.h"

namespace game {

class CameraHandler;
class GameStateManager;
class LevelManager;

/// The once-per-battle offer of a gold vehicle: its chance grows after every
/// finished level and is rolled at the attack.
class GoldVehicleManager : public engine::Component {
 public:
  // Editor values.
  bool isTest = false;

  static constexpr const char* SAVE_KEY = "GoldPanelShowChance";
  static constexpr int VICTORY_CHANCE = 25;
  static constexpr int FAIL_CHANCE = 100;

  engine::Event<GoldVehicleType> TryShowVehiclePanel;
  engine::Event<GoldVehicleType> SpawnGoldVehicle;

  int Chance() const { return showChance.chance; }
  void IncreaseShowChance(int increaseAmount);
  /// After a rewarded video of the offer window.
  void TrySpawnGoldVehicle(GoldVehicleType vehicleType);
  /// The offer's type draw.
  static GoldVehicleType RandomVehicle();
  /// The roll at the attack; the offer when it passes.
  void CheckOffer();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Save() const;

  engine::Ref<GameStateManager> stateManager;
  engine::Ref<CameraHandler> cameraHandler;
  engine::Ref<LevelManager> levelManager;
  AdsRef ads_;
  ShowChance showChance;
};

}  // namespace game
