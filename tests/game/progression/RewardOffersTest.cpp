#include "game/progression/RewardOffers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/TempDataFolder.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelSave.h"
#include "game/core/MoneyWallet.h"
#include "game/core/PauseManager.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "support/ServicesFixture.h"

namespace {

using game::RewardCountButton;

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
  std::string Read(const std::string& name) const { return testsupport::ReadRaw(folder / name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
  int Dollars() const { return game::MoneyWallet::Instance()->DollarCount(); }
};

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
  EXPECT_EQ(Read(RewardCountButton::SAVE_KEY), R"({"rewardAmount":3,"isGetReward":false})");
  Load();
  Offer().GetReward(true);
  EXPECT_EQ(Read(RewardCountButton::SAVE_KEY), R"({"rewardAmount":5,"isGetReward":true})");
}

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

TEST_F(RewardOffers, AVideoThatEndsAfterTheSceneIsGonePaysNothing) {
  mediation->rewarded()->MakeReady();
  Load();
  Offer().OnClickReward();
  Load();  // the player left; the video is still on screen
  const int before = Dollars();
  mediation->FinishShow();
  Frame();
  EXPECT_EQ(Dollars(), before);
  EXPECT_EQ(game::LevelManager::Instance()->GetLevel(), 1);
}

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
  EXPECT_EQ(testsupport::ReadRaw(folder / "BonusLevelSave.json"), R"({"isNotFirstBonusLevel":true})");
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

// The vehicle's gold-vehicle chance, as far as the window sees it.
class FakeOffers : public engine::Component, public game::IGoldVehicleOffers {
 public:
  engine::Event<game::GoldVehicleType>& TryShowVehiclePanelEvent() override { return offer; }
  void TrySpawnGoldVehicle(game::GoldVehicleType type) override { spawned.push_back(type); }
  engine::Event<game::GoldVehicleType> offer;
  std::vector<game::GoldVehicleType> spawned;
};

TEST_F(RewardOffers, EachGoldWindowAnswersItsOwnVehiclePausesAndPaysOnlyAWatchedVideo) {
  auto& fake = Persist("GoldVehicleManager").AddComponent<FakeOffers>();
  Load();  // the windows find the chance at their start
  std::vector<game::GoldVehiclePanel*> panels = engine::Engine::Current().FindObjectsOfType<game::GoldVehiclePanel>();
  ASSERT_EQ(panels.size(), 2u);
  auto* heli = panels[0]->goldVehicleType == game::GoldVehicleType::Helicopter ? panels[0] : panels[1];
  auto* mecha = heli == panels[0] ? panels[1] : panels[0];
  auto* pause = game::PauseManager::Instance();

  fake.offer(game::GoldVehicleType::Mecha);
  EXPECT_FALSE(heli->IsShown());
  EXPECT_TRUE(mecha->IsShown());
  EXPECT_EQ(mecha->canvasGroup->alpha(), 1);
  EXPECT_TRUE(pause->IsPaused());
  mecha->Cancel();
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_FALSE(mecha->canvasGroup->blocksRaycasts);

  fake.offer(game::GoldVehicleType::Helicopter);
  EXPECT_FALSE(mecha->IsShown());
  heli->ClickToAD();  // refused: no video is loaded
  EXPECT_TRUE(fake.spawned.empty());
  EXPECT_FALSE(heli->IsShown());
  EXPECT_FALSE(pause->IsPaused());

  mediation->rewarded()->MakeReady();
  fake.offer(game::GoldVehicleType::Helicopter);
  heli->ClickToAD();
  mediation->FinishShow();
  Frame();
  EXPECT_EQ(fake.spawned, std::vector<game::GoldVehicleType>{game::GoldVehicleType::Helicopter});
  EXPECT_FALSE(pause->IsPaused());
}

}  // namespace
