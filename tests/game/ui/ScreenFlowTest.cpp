#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "game/ui/ScreenFlow.h"
#include "support/ServicesFixture.h"

namespace {

using game::GameState;
using game::WindowType;

class ScreenFlow : public testing_support::ServicesTest {
 protected:
  void Start(bool adsOff = true) {
    MakeServices();
    if (adsOff) game::AdsManager::CancelAllAds(true, true);
    LoadGameScene();
    Advance(2.1);  // past the curtain
    gsm = game::GameStateManager::Instance();
    windows = game::WindowsManager::Instance();
  }
  template <class T>
  T* Find() {
    return engine::FindFirstObjectOfType<T>();
  }
  game::GameStateManager* gsm = nullptr;
  game::WindowsManager* windows = nullptr;
};

TEST_F(ScreenFlow, AttackEntersTheBattleAndShowsTheGameWindow) {
  Start();
  Find<game::AttackButton>()->StartAttack();
  EXPECT_EQ(gsm->CurrentState(), GameState::Battle);
  EXPECT_EQ(windows->CurrentWindow(), WindowType::Game);
}

TEST_F(ScreenFlow, UnratedVictoryShowsRateUsWhoseButtonsLeadToCompleteAtOnce) {
  Start();
  gsm->ChangeState(GameState::Battle);
  gsm->ChangeState(GameState::Victory);
  EXPECT_EQ(windows->CurrentWindow(), WindowType::RateUs);
  Advance(1);
  Find<game::RateUsPanel>()->DontRate();
  EXPECT_EQ(windows->CurrentWindow(), WindowType::Complete);
  EXPECT_EQ(engine::Prefs::GetInt("rate_us"), 1);
  EXPECT_EQ(analytics->events.back().name, "rate_us");
  auto* complete = Find<game::CompleteDisplay>();
  Advance(3.8);  // 4.8 s after the victory
  EXPECT_FALSE(complete->nextButton->interactable);
  Advance(0.3);
  EXPECT_TRUE(complete->nextButton->interactable);
}

TEST_F(ScreenFlow, UnratedFailLeadsToTheFailWindow) {
  Start();
  gsm->ChangeState(GameState::Fail);
  Find<game::RateUsPanel>()->Exit();
  EXPECT_EQ(windows->CurrentWindow(), WindowType::Fail);
}

TEST_F(ScreenFlow, NextLevelStoresTheRewardRaisesTheLevelAndReloadsBehindTheCurtain) {
  Start();
  gsm->ChangeState(GameState::Victory);
  Find<game::NextLevelButton>()->NextLevel();
  EXPECT_EQ(engine::Prefs::GetInt(game::GameStateManager::PREVIOUS_REWARD_KEY), 300);
  engine::Ref<game::LevelManager> old(game::LevelManager::Instance());
  EXPECT_EQ(old->GetLevel(), 2);
  Advance(0.45);
  EXPECT_TRUE(old);
  Advance(0.2);  // the curtain closed, the hook ran at once, the scene reloaded
  EXPECT_FALSE(old);
  EXPECT_EQ(game::LevelManager::Instance()->CurrentLevel()->gameObject().name(), "Level_02");
}

TEST_F(ScreenFlow, NextLevelAfterAMiniBossOffersTheBonusLevelAndRaisesTheLevelRegardless) {
  game::Saver::Save(game::LevelSave{game::MapType::Green, false, 5, 5}, "Level");
  Start();
  auto* next = Find<game::NextLevelButton>();
  next->canShowBonusPanel = true;
  next->canIncreaseLevel = false;
  next->NextLevel();
  EXPECT_EQ(game::LevelManager::Instance()->GetLevel(), 6);
  EXPECT_EQ(windows->CurrentWindow(), WindowType::BonusLevelPanel);
  EXPECT_FALSE(engine::Prefs::HasKey(game::GameStateManager::PREVIOUS_REWARD_KEY));
}

TEST_F(ScreenFlow, ResultButtonsActOnlyOnTheirFirstPress) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "next level");
    engine::Prefs::SetInt(game::GameStateManager::RATE_US, 1);
    Start();
    gsm->ChangeState(restart ? GameState::Fail : GameState::Victory);
    Advance(5.5);  // the result window and its controls are up
    engine::Component* owner = restart ? static_cast<engine::Component*>(Find<game::RestartGame>())
                                       : static_cast<engine::Component*>(Find<game::NextLevelButton>());
    ASSERT_NE(owner, nullptr);
    auto* button = owner->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Click());
    EXPECT_FALSE(button->Click());  // a second tap before the reload
    EXPECT_EQ(game::LevelManager::Instance()->GetLevel(), restart ? 1 : 2);
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    std::filesystem::remove(folder / "Level");
  }
}

TEST_F(ScreenFlow, RestartWaitsForTheAfterLevelInterstitialUnlessForced) {
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "bonus level: forced" : "ordinary level");
    Start(false);
    mediation->interstitialReady = true;
    gsm->ChangeState(GameState::Fail);
    auto* restart = Find<game::RestartGame>();
    restart->isBonusLevel = forced;
    engine::Ref<game::LevelManager> old(game::LevelManager::Instance());
    restart->Restart();
    Advance(0.1);
    EXPECT_EQ(mediation->interstitialShows, forced ? 0 : 1);
    EXPECT_EQ(static_cast<bool>(old), !forced);  // the ordinary restart waits for the ad
    if (!forced) {
      mediation->FinishShow();
      Advance(0.1);
      EXPECT_FALSE(old);
    }
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    mediation = std::make_shared<platform::FakeAdMediation>();
  }
}

TEST_F(ScreenFlow, TabsShowOnePageAndColourItsButton) {
  Start();
  auto& g = Make("tabs");
  auto& tabs = g.AddComponent<game::TabManager>();
  std::vector<game::UITabButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto& page = g.CreateChild("page");
    tabs.tabs.emplace_back(&page.AddComponent<engine::CanvasGroup>());
    auto& b = g.CreateChild("tab");
    b.AddComponent<engine::Image>();
    auto& tb = b.AddComponent<game::UITabButton>();
    tb.tabPage = i;
    tabs.tabButtons.emplace_back(&tb);
    buttons.push_back(&tb);
  }
  buttons[1]->ChangeTab();
  EXPECT_EQ(tabs.tabs[1]->alpha(), 1);
  EXPECT_EQ(tabs.tabs[0]->alpha(), 0);
  EXPECT_FALSE(tabs.tabs[2]->blocksRaycasts);
  EXPECT_EQ(buttons[1]->GetComponent<engine::Image>()->color, tabs.selectedTabColor);
  EXPECT_EQ(buttons[0]->GetComponent<engine::Image>()->color, tabs.hideTabColor);
}

}  // namespace
