#pragma once
// The offers that pay something extra for a rewarded video: the complete
// window's reward multiplier, the bonus-level offer after a mini-boss level and
// the gold-vehicle window during a battle.
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/storage/Record.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/data/GameEnums.h"

namespace game {

class ADManager;
class GameStateManager;
class GoldVehicleManager;
class LevelManager;
class LoadScreen;
class MoneyWallet;
class PauseManager;
class WindowsManager;

/// The multiplier offer's state between levels.
struct RewardButtonSettings {
  int rewardAmount = 3;     // the multiplier: 3, 5 or 7
  bool isGetReward = true;  // the last answered offer was taken
  bool operator==(const RewardButtonSettings&) const = default;
};
SF_DECLARE_RECORD(RewardButtonSettings)

/// The complete window's "Get x{0}" offer: the level's reward times a
/// multiplier that grows while the player declines it.
class RewardCountButton : public engine::Component {
 public:
  static constexpr const char* SAVE_KEY = "RewardButtonSettings";
  static constexpr int FIRST_MULTIPLIER = 3;
  static constexpr int LAST_MULTIPLIER = 7;

  engine::Ref<engine::Text> descriptionText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Button> getButton;
  engine::Ref<engine::Button> continueButton;
  bool canIncreaseLevel = false;

  int Multiplier() const { return settings.rewardAmount; }
  int RewardAmountShown() const { return rewardAmount; }
  /// The offer was taken and paid in this scene.
  bool Taken() const { return takenMultiplier > 0; }
  /// The multiplier paid in this scene; 0 while not taken.
  int TakenMultiplier() const { return takenMultiplier; }

  void OnClickReward();
  void GetReward(bool bSuccsess);
  void Continue();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Load();
  void Save();
  int LevelReward() const;

  engine::Ref<LevelManager> levelManager;
  engine::Ref<GameStateManager> stateManager;
  engine::Ref<MoneyWallet> moneyWallet;
  engine::Ref<WindowsManager> windowsManager;
  engine::Ref<ADManager> adManager;
  RewardButtonSettings settings;
  int rewardAmount = 0;
  int takenMultiplier = 0;
  engine::Connection continueHandler;
};

/// Whether a bonus level was ever granted (the first one is free).
struct BonusLevelSave {
  bool isNotFirstBonusLevel = false;
  bool operator==(const BonusLevelSave&) const = default;
};
SF_DECLARE_RECORD(BonusLevelSave)

/// The bonus-level window's button: makes the next level the bonus monster
/// level, free the first time and for a video afterwards; the curtain closes
/// and the scene reloads whatever the video did.
class BonusLevelButton : public engine::Component {
 public:
  static constexpr const char* SAVE_KEY = "BonusLevelSave";

  engine::Ref<engine::Button> getButton;
  engine::Ref<engine::GameObject> freeState;
  engine::Ref<engine::GameObject> adState;

  void OnClickReward();
  void GetRewardLevel(bool bSuccsess);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void CheckIfFirstBonusLevel();

  engine::Ref<LevelManager> levelManager;
  engine::Ref<LoadScreen> loadScreen;
  engine::Ref<ADManager> adManager;
  BonusLevelSave save;
};

/// One gold vehicle's offer window in the battle: the battle pauses while it
/// is open; a watched video brings the vehicle for this battle.
class GoldVehiclePanel : public engine::Component {
 public:
  GoldVehicleType goldVehicleType = GoldVehicleType::Helicopter;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Button> rewardButton;
  engine::Ref<engine::Button> cancelButton;

  bool IsShown() const { return shown; }
  void OnTryShowPanel(GoldVehicleType type);
  void Cancel();
  void ClickToAD();
  void GetReward(bool bSuccess);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<GoldVehicleManager> panelManager;
  engine::Ref<PauseManager> pauseManager;
  engine::Ref<ADManager> adManager;
  bool shown = false;
};

}  // namespace game
