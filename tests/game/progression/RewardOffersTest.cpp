#include "game/progression/RewardOffers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/storage/FileIO.h"
#include "support/TempDataFolder.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelSave.h"
#include "game/core/MoneyWallet.h"
#include "game/core/PauseManager.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "game/vehicle/GoldVehicleManager.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/PlayerTierManager.h"
#include "support/SceneFind.h"
#include "support/ServicesFixture.h"

namespace {

using game::RewardCountButton;
using testing_support::Named;

class RewardOffers : public testing_support::ServicesTest {
 protected:
  void SetUp() override { MakeServices(); }
  /// Loads the game scene at `level`; `settle` waits until the curtain has opened.
  void Load(int level = 1, bool settle = false) {
    game::Saver::Save(game::LevelSave{game::MapType::Green, false, level, level}, "Level");
    LoadGameScene();
    Frame();
    if (settle) Advance(2.1);
  }
  RewardCountButton& Offer() { return *engine::FindFirstObjectOfType<RewardCountButton>(); }
  std::string Read(const std::string& name) const { return testing_support::ReadRaw(folder / name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
  int Dollars() const { return game::MoneyWallet::Instance()->DollarCount(); }
};

// Declining raises the next offer from 3 to 5 to 7, where it stays. Taking 3 or 5 would not raise
// it, taking 7 starts again at 3, and leaving without an answer repeats the same offer. In the
// second case 3 is declined, 5 is taken, and the third scene offers 5 again.
TEST_F(RewardOffers, TheMultiplierGrowsWhileDeclinedAndRestartsAfterTakingTheLast) {
  struct Case {
    std::vector<char> answers;  // d decline, t take, - leave without answering
    std::vector<int> offers;    // what each scene offers, before its answer
  };
  const std::vector<Case> cases = {
      {{'d', 'd', 'd', 'd'}, {3, 5, 7, 7}},
      {{'d', 't', 'd'}, {3, 5, 5}},
      {{'d', 'd', 't', 'd'}, {3, 5, 7, 3}},
      {{'d', '-', 'd'}, {3, 5, 5}},
  };
  for (const auto& c : cases) {
    // Without a record the first offer is 3, so each case must begin with the file gone.
    std::filesystem::remove(folder / RewardCountButton::SAVE_KEY);
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "case starting " << c.offers.front() << c.answers[1] << ", scene " << i);
      Load();
      EXPECT_EQ(Offer().Multiplier(), c.offers[i]);
      EXPECT_EQ(Offer().descriptionText->text, "Get x" + std::to_string(c.offers[i]));
      if (c.answers[i] == 'd') Offer().Continue();
      if (c.answers[i] == 't') Offer().GetReward(true);
    }
  }
  std::filesystem::remove(folder / RewardCountButton::SAVE_KEY);
  Load();
  Offer().Continue();
  // The file keeps the multiplier that was offered together with the answer, not the next offer.
  // The step up happens on the following load, which reads 3 and false and offers 5.
  EXPECT_EQ(Read(RewardCountButton::SAVE_KEY), R"({"rewardAmount":3,"isGetReward":false})");
  Load();
  Offer().GetReward(true);
  EXPECT_EQ(Read(RewardCountButton::SAVE_KEY), R"({"rewardAmount":5,"isGetReward":true})");
}

// Offers are 3, 5 or 7, so a stored 40 is not raised or capped but replaced by the first offer,
// and the odd value is logged.
TEST_F(RewardOffers, AStoredMultiplierNoOfferCanHaveStartsAgainAtThree) {
  game::Saver::Save(game::RewardButtonSettings{40, false}, RewardCountButton::SAVE_KEY);
  Load();
  EXPECT_EQ(Offer().Multiplier(), 3);
  EXPECT_TRUE(log.Contains("multiplier 40"));
}

TEST_F(RewardOffers, TakingPaysTheExtraOnceRaisesTheLevelOnceAndReloads) {
  mediation->rewarded()->MakeReady();
  Load();
  game::GameStateManager::Instance()->ChangeState(game::GameState::Victory);  // pays the reward once
  const int reward = game::GameStateManager::Instance()->RewardAmount(true);
  const int before = Dollars();
  Offer().OnClickReward();
  EXPECT_EQ(mediation->rewarded()->shows, 1) << "the offer's video goes through the ads facade";
  mediation->FinishShow();
  Offer().OnClickReward();  // a second press while the first video pays
  Offer().GetReward(true);  // and a late second answer
  EXPECT_EQ(Dollars(), before + 2 * reward);
  EXPECT_EQ(Offer().RewardAmountShown(), 3 * reward);
  EXPECT_FALSE(Offer().getButton->interactable);
  EXPECT_FALSE(Offer().continueButton->interactable) << "the next-level button must not raise the level again";
  EXPECT_EQ(game::LevelManager::Instance()->GetLevel(), 2);
  engine::Ref<game::LevelManager> old(game::LevelManager::Instance());
  Frame();
  Frame();
  EXPECT_FALSE(old) << "the scene reloads at once, without the curtain";
  EXPECT_EQ(game::LevelManager::Instance()->GetLevel(), 2);
}

// The video's callback can outlive the button that asked for it. It must then leave the new
// scene's money and level alone.
TEST_F(RewardOffers, AVideoThatEndsAfterTheSceneIsGonePaysNothing) {
  mediation->rewarded()->MakeReady();
  Load();
  Offer().OnClickReward();
  Load();  // the player left; the video is still on screen
  // Read from the new scene's wallet, because the earlier one belongs to the scene that was left.
  const int before = Dollars();
  mediation->FinishShow();
  Frame();
  EXPECT_EQ(Dollars(), before);
  EXPECT_EQ(game::LevelManager::Instance()->GetLevel(), 1);
}

// After an ordinary level the scene reloads at once. After level 5 the level still rises to 6, but
// the bonus offer opens instead.
TEST_F(RewardOffers, TakingTheMultiplierOnAMiniBossLevelOpensTheBonusOffer) {
  Load(5);
  Offer().GetReward(true);
  EXPECT_EQ(game::LevelManager::Instance()->GetLevel(), 6);
  EXPECT_EQ(game::WindowsManager::Instance()->CurrentWindow(), game::WindowType::BonusLevelPanel);
}

TEST_F(RewardOffers, TheBonusLevelIsFreeTheFirstTimeThenCostsAVideoAndTheCurtainAlwaysCloses) {
  Load(6, true);
  auto* bonus = engine::FindFirstObjectOfType<game::BonusLevelButton>();
  EXPECT_TRUE(bonus->freeState->activeSelf());
  EXPECT_FALSE(bonus->adState->activeSelf());
  bonus->OnClickReward();
  EXPECT_EQ(mediation->rewarded()->shows, 0);
  EXPECT_EQ(testing_support::ReadRaw(folder / "BonusLevelSave.json"), R"({"isNotFirstBonusLevel":true})");
  EXPECT_TRUE(game::LevelManager::Instance()->GetLevelSave().isBonusLevel);
  engine::Ref<game::LevelManager> old(game::LevelManager::Instance());
  Advance(1);
  EXPECT_FALSE(old) << "the curtain closed and the scene reloaded";
  EXPECT_EQ(game::LevelManager::Instance()->CurrentLevel()->levelType, game::LevelType::BONUS_KAIJU);

  // Later offers cost a video; a refused one leads into the ordinary next level.
  Load(6, true);
  bonus = engine::FindFirstObjectOfType<game::BonusLevelButton>();
  EXPECT_TRUE(bonus->adState->activeSelf());
  bonus->OnClickReward();
  EXPECT_FALSE(game::LevelManager::Instance()->GetLevelSave().isBonusLevel);
  old = game::LevelManager::Instance();
  Advance(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(game::LevelManager::Instance()->CurrentLevel()->levelType, game::LevelType::NORMAL);

  mediation->rewarded()->MakeReady();
  Load(6, true);
  engine::FindFirstObjectOfType<game::BonusLevelButton>()->OnClickReward();
  EXPECT_EQ(mediation->rewarded()->shows, 1);
  mediation->FinishShow();
  Frame();
  EXPECT_TRUE(game::LevelManager::Instance()->GetLevelSave().isBonusLevel);
}

// The gold windows of the game scene, answering the scene's gold-vehicle chance.
class GoldWindows : public RewardOffers {
 protected:
  // Hides the base Load and has to be called again after each reload, since the pointers and the
  // subscription belong to the objects of one scene.
  void Load() {
    RewardOffers::Load(1, true);
    gold = engine::FindFirstObjectOfType<game::GoldVehicleManager>();
    // The conditional picks which member to assign, so each panel lands in the pointer for its own
    // vehicle type.
    for (auto* panel : engine::Engine::Current().FindObjectsOfType<game::GoldVehiclePanel>())
      (panel->goldVehicleType == game::GoldVehicleType::Helicopter ? heli : mecha) = panel;
    gold->SpawnGoldVehicle.Subscribe([this](game::GoldVehicleType type) {
      spawned.push_back(type);
      // The camera is recorded inside the event because the order matters: it must already be the
      // follow camera when the vehicle spawns. A check made afterwards could not tell which came
      // first.
      cameraAtSpawn = game::CameraHandler::Instance()->CurrentCameraType();
    });
  }
  game::GoldVehiclePanel* Shown() const { return heli->IsShown() ? heli : mecha->IsShown() ? mecha : nullptr; }
  // Presses a window's button as a player would.
  void Press(engine::Button& button) {
    engine::Rect r = button.GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Pointer::Press({r.x + r.width / 2, r.y + r.height / 2});
    Frame();
    engine::Pointer::Release();
    Frame();
  }
  void PressAttack() { Press(*Named("AttackButton")->GetComponent<engine::Button>()); }

  game::GoldVehicleManager* gold = nullptr;
  game::GoldVehiclePanel* heli = nullptr;
  game::GoldVehiclePanel* mecha = nullptr;
  std::vector<game::GoldVehicleType> spawned;
  // Starts as a camera that neither vehicle expects, so the checks cannot pass unless the spawn
  // event has set it.
  game::CameraType cameraAtSpawn = game::CameraType::MenuDefaultCamera;
};

// Goes through the three ways out of a window: cancelled, refused for lack of a video, and paid by
// a watched one. Each has to close the window and lift the pause, but just the last may spawn a
// vehicle.
TEST_F(GoldWindows, EachWindowAnswersItsOwnVehiclePausesAndPaysOnlyAWatchedVideo) {
  Load();
  ASSERT_TRUE(heli && mecha);
  auto* pause = game::PauseManager::Instance();

  // Both windows exist in the scene, and a request must open the one of its own type and leave the
  // other closed.
  gold->TryShowVehiclePanel(game::GoldVehicleType::Mecha);
  EXPECT_FALSE(heli->IsShown());
  EXPECT_TRUE(mecha->IsShown());
  EXPECT_EQ(mecha->canvasGroup->alpha(), 1);
  EXPECT_TRUE(pause->IsPaused());
  mecha->Cancel();
  EXPECT_FALSE(pause->IsPaused());
  // A closed window must also stop catching presses, or it would block the buttons behind it.
  EXPECT_FALSE(mecha->canvasGroup->blocksRaycasts);

  gold->TryShowVehiclePanel(game::GoldVehicleType::Helicopter);
  EXPECT_FALSE(mecha->IsShown());
  heli->ClickToAD();  // refused: no video is loaded
  EXPECT_TRUE(spawned.empty());
  EXPECT_FALSE(heli->IsShown());
  EXPECT_FALSE(pause->IsPaused());

  mediation->rewarded()->MakeReady();
  gold->TryShowVehiclePanel(game::GoldVehicleType::Helicopter);
  heli->ClickToAD();
  mediation->FinishShow();
  Frame();
  // The list covers the whole test, so a single entry shows that the cancelled and refused windows
  // spawned nothing.
  EXPECT_EQ(spawned, std::vector<game::GoldVehicleType>{game::GoldVehicleType::Helicopter});
  EXPECT_FALSE(pause->IsPaused());
}

// From the attack: the chance passes, the window of the drawn vehicle opens
// over the paused battle; its video brings the gold body (camera first,
// doubled health), or its cancel resumes the battle without one.
TEST_F(GoldWindows, TheAttackOffersTheGoldVehicleAndTheWindowBringsItOrResumes) {
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "cancelled");
    spawned.clear();
    // Must be written before Load and again for the second pass, because showing the window in the
    // first pass set the chance back to 0.
    engine::WriteTextFileAtomic(folder / "GoldPanelShowChance.json", R"({"chance":100})");
    Load();
    mediation->rewarded()->MakeReady();
    auto* car = game::PlayerController::Instance();
    auto* tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
    ASSERT_TRUE(car && tiers);
    // Health and body are read before the attack, as the values to compare with after the window
    // has been answered.
    const int health = car->GetPlayerModel()->HealthPoints();
    engine::GameObject* tierBody = tiers->CurrentTier();

    PressAttack();
    game::GoldVehiclePanel* panel = Shown();
    ASSERT_NE(panel, nullptr) << "a chance of 100 passes every roll";
    EXPECT_TRUE(game::PauseManager::Instance()->IsPaused());
    // Checked while the window is still open, so the reset cannot depend on the answer.
    EXPECT_EQ(Read("GoldPanelShowChance.json"), R"({"chance":0})") << "shown resets the chance, taken or not";

    Press(*(watch ? panel->rewardButton : panel->cancelButton));
    if (watch) {
      mediation->FinishShow();
      Frame();
    }
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(game::PauseManager::Instance()->IsPaused());
    if (!watch) {
      EXPECT_TRUE(spawned.empty());
      EXPECT_EQ(car->GetPlayerModel()->HealthPoints(), health);
      // After a cancel the vehicle still uses the very same body object, not a rebuilt copy.
      EXPECT_EQ(tiers->CurrentBody(), tierBody);
      continue;
    }
    ASSERT_EQ(spawned, std::vector<game::GoldVehicleType>{panel->goldVehicleType});
    EXPECT_EQ(cameraAtSpawn, panel->goldVehicleType == game::GoldVehicleType::Helicopter
                                 ? game::CameraType::FollowHelicopter
                                 : game::CameraType::FollowMecha);
    // With 100 health before, the gold vehicle has 200.
    EXPECT_EQ(car->GetPlayerModel()->HealthPoints(), 2 * health);
    // The tier body is switched off and not destroyed, so it can still be read here; the gold one
    // has taken its place as the current body.
    EXPECT_FALSE(tierBody->activeSelf());
    EXPECT_NE(tiers->CurrentBody(), tierBody);
  }
}

}  // namespace
