#include "game/progression/RewardOffers.h"

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "game/core/Extensions.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/core/PauseManager.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "game/progression/ADManager.h"
#include "game/progression/RewardedVideo.h"
#include "game/ui/LoadScreen.h"
#include "game/vehicle/GoldVehicleManager.h"

namespace game {

SF_RECORD(RewardButtonSettings, rewardAmount, isGetReward)

SF_RECORD(BonusLevelSave, isNotFirstBonusLevel)

// --------------------------------------------------------- multiplier

void RewardCountButton::Inject(engine::Container& c) {
  levelManager = c.Resolve<LevelManager>();
  stateManager = c.Resolve<GameStateManager>();
  moneyWallet = c.Resolve<MoneyWallet>();
  windowsManager = c.Resolve<WindowsManager>();
  adManager = c.Resolve<ADManager>();
}

int RewardCountButton::LevelReward() const { return stateManager ? stateManager->RewardAmount(true) : 0; }

void RewardCountButton::Awake() {
  Load();
  if (getButton) getButton->onClick.Subscribe(*this, [this] { OnClickReward(); });
  if (continueButton) continueHandler = continueButton->onClick.Subscribe(*this, [this] { Continue(); });
}

void RewardCountButton::Load() {
  auto stored = Saver::LoadRecord<RewardButtonSettings>(SAVE_KEY);
  const int m = stored ? stored->rewardAmount : 0;
  if (stored && m != 3 && m != 5 && m != LAST_MULTIPLIER) {
    engine::Debug::LogWarning(engine::Format("{0}: multiplier {1} is not 3, 5 or 7; the offer starts again at x3",
                                             SAVE_KEY, m));
    stored.reset();
  }
  if (!stored) {
    settings = {FIRST_MULTIPLIER, true};
  } else {
    settings = *stored;
    // A declined offer grows by 2 up to 7: 3, 5, 7, 7. A taken x5 stays at x5, since only taking
    // x7 starts again at 3. The step is written only with the player's answer, so leaving without
    // one gives the same offer next time.
    if (!settings.isGetReward && settings.rewardAmount <= 6) settings.rewardAmount += 2;
  }
  if (descriptionText) descriptionText->text = engine::Format("Get x{0}", settings.rewardAmount);
  // Until the player answers, the offer counts as declined (in memory only).
  settings.isGetReward = false;
}

void RewardCountButton::Save() { Saver::Save(settings, SAVE_KEY); }

void RewardCountButton::Start() {
  // Multiplied as double so that 1,000,000,000 x 3 does not overflow int before it is clamped.
  rewardAmount = Extensions::ToIntClamped(static_cast<double>(LevelReward()) * settings.rewardAmount);
  if (rewardText) rewardText->text = engine::Format("{0}", rewardAmount);
}

void RewardCountButton::OnClickReward() {
  if (Taken()) return;
  AskForRewardedVideo(adManager.get(), *this, &RewardCountButton::GetReward, ADManager::REWARD_COUNT_PLACEMENT);
}

void RewardCountButton::GetReward(bool bSuccsess) {
  if (!bSuccsess || Taken()) return;
  // Paid once: until the reload neither button can pay or raise the level again.
  takenMultiplier = settings.rewardAmount;
  if (getButton) getButton->interactable = false;
  if (continueButton) continueButton->interactable = false;
  settings.isGetReward = true;
  continueHandler.Disconnect();
  if (settings.rewardAmount > 6) settings.rewardAmount = FIRST_MULTIPLIER;
  Save();
  // The level is left before the extra is paid: a run killed in between loses
  // the extra rather than offering it again on the replayed level.
  const int extra = rewardAmount - LevelReward();  // the victory paid it once already
  const bool miniBoss = levelManager && levelManager->IsMiniBossLevel();
  if (levelManager && (miniBoss || canIncreaseLevel)) levelManager->IncreaseLevel();
  if (moneyWallet) moneyWallet->Add(extra, MoneyType::Dollar);
  if (!levelManager) return;
  if (miniBoss) {
    if (windowsManager) windowsManager->SwapWindow(WindowType::BonusLevelPanel);
    return;
  }
  levelManager->LoadLevel(false);
}

void RewardCountButton::Continue() {
  // Only records the refusal, which lets the next Load() raise the multiplier; once paid, a press
  // must not overwrite the taken state.
  if (Taken()) return;
  settings.isGetReward = false;
  Save();
}

// -------------------------------------------------------- bonus level

void BonusLevelButton::Inject(engine::Container& c) {
  levelManager = c.Resolve<LevelManager>();
  loadScreen = c.Resolve<LoadScreen>();
  adManager = c.Resolve<ADManager>();
}

void BonusLevelButton::Awake() {
  if (getButton) getButton->onClick.Subscribe(*this, [this] { OnClickReward(); });
}

void BonusLevelButton::Start() {
  save = Saver::TryLoadFromJson<BonusLevelSave>(SAVE_KEY);
  // One mark is switched on but the other is not switched off, so both are expected to start
  // inactive.
  engine::GameObject* mark = save.isNotFirstBonusLevel ? adState.get() : freeState.get();
  if (mark) mark->SetActive(true);
}

void BonusLevelButton::OnClickReward() { CheckIfFirstBonusLevel(); }

void BonusLevelButton::CheckIfFirstBonusLevel() {
  // One press leaves the window: the curtain is closing.
  if (getButton) getButton->interactable = false;
  save = Saver::TryLoadFromJson<BonusLevelSave>(SAVE_KEY);
  if (!save.isNotFirstBonusLevel) {
    GetRewardLevel(true);
    return;
  }
  AskForRewardedVideo(adManager.get(), *this, &BonusLevelButton::GetRewardLevel, ADManager::REWARD_COUNT_PLACEMENT);
}

void BonusLevelButton::GetRewardLevel(bool bSuccsess) {
  if (bSuccsess) {
    save.isNotFirstBonusLevel = true;
    Saver::SaveToJson(save, SAVE_KEY);
    if (levelManager) levelManager->SetBonusLevelToNext(true);
  }
  // A refused video leads into the ordinary next level, already raised on the way here.
  if (loadScreen) loadScreen->FadeIn(1, true, false);
}

// ------------------------------------------------------- gold vehicle

void GoldVehiclePanel::Inject(engine::Container& c) {
  panelManager = c.Resolve<GoldVehicleManager>();
  pauseManager = c.Resolve<PauseManager>();
  adManager = c.Resolve<ADManager>();
}

void GoldVehiclePanel::Awake() {
  if (rewardButton) rewardButton->onClick.Subscribe(*this, [this] { ClickToAD(); });
  if (cancelButton) cancelButton->onClick.Subscribe(*this, [this] { Cancel(); });
}

void GoldVehiclePanel::Start() {
  if (GoldVehicleManager* gold = panelManager.get())
    gold->TryShowVehiclePanel.Subscribe(*this, [this](GoldVehicleType type) { OnTryShowPanel(type); });
}

void GoldVehiclePanel::OnTryShowPanel(GoldVehicleType type) {
  // The event carries a vehicle type, and a panel opens and pauses the battle only for its own.
  if (type != goldVehicleType) return;
  shown = true;
  if (canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 1, true);
  if (pauseManager) pauseManager->SetPause(true);
}

void GoldVehiclePanel::Cancel() {
  shown = false;
  if (canvasGroup) Extensions::SetCanvasGroup(*canvasGroup, 0, false);
  if (pauseManager) pauseManager->SetPause(false);
}

void GoldVehiclePanel::ClickToAD() {
  AskForRewardedVideo(adManager.get(), *this, &GoldVehiclePanel::GetReward, ADManager::REWARD_GOLD_TANK);
}

void GoldVehiclePanel::GetReward(bool bSuccess) {
  // A second answer (two presses, one video each) finds the window closed.
  if (!shown) return;
  // The vehicle is requested before Cancel() closes the window and ends the pause; a refused video
  // closes it the same way.
  if (bSuccess && panelManager) panelManager->TrySpawnGoldVehicle(goldVehicleType);
  Cancel();
}

}  // namespace game
