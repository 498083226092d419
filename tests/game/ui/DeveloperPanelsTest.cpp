// The developer panels in the game scene: the switch, the level buttons, the
// unit buttons and the money the unit selector adds.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/SlotManager.h"
#include "game/scenes/GameLoader.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/progression/TrofyRoad.h"
#include "game/progression/TrofyRoadUi.h"
#include "game/progression/TutorialUI.h"
#include "game/ui/GDPRManager.h"
#include "game/ui/HudCounters.h"
#include "game/ui/UnitSelector.h"
#include "engine/storage/KeyValueStore.h"
#include "support/GameFixture.h"
#include "support/SceneFind.h"

namespace {

using game::TutorialUI;
using game::UnitType;

class DeveloperPanels : public testing_support::GameTest {
 protected:
  ~DeveloperPanels() override { game::Content::Set(shipped); }

  /// From the loader scene on, with the developer switch of the content as given.
  void Start(bool developerSwitch) {
    game::GameContent c = shipped;
    c.developer.cheatIsOn = developerSwitch;
    game::Content::Set(c);
    game::RegisterTemplates(content());  // as a run registers them, after the switch is read
    engine::Prefs::SetInt(game::GDPRManager::GDPR_SAVE, 1);
    eng->SetBuildList(game::BuildList());
    eng->LoadScene(game::LOADER_SCENE);
    for (int i = 0; i < 600 && eng->activeScene().buildIndex() != game::GAME_SCENE; ++i) Frame();
    ASSERT_EQ(eng->activeScene().buildIndex(), game::GAME_SCENE);
    Advance(1.6);
    board = game::SlotManager::Instance();
  }
  engine::Button& Button(const std::string& path) {
    engine::Button* b = TutorialUI::FindSceneButton(path);
    EXPECT_NE(b, nullptr) << path;
    return *b;
  }
  engine::CanvasGroup& Panel(const std::string& path) {
    return *Button(path + "/" + path + "Exit").gameObject().parent()->GetComponent<engine::CanvasGroup>();
  }
  int Squads(UnitType type) {
    int n = 0;
    for (auto& s : board->BusySlots()) n += s->Group() && s->Group()->unitType == type;
    return n;
  }
  const game::GameContent shipped = content();
  game::SlotManager* board = nullptr;
};

TEST_F(DeveloperPanels, TheLevelSelectorOpensOnlyWithTheSwitchAndClosesWithout) {
  for (bool developer : {false, true}) {
    RestartEngine();
    Start(developer);
    engine::CanvasGroup& selector = Panel("LevelSelectorPanel");
    Button("LevelSelectButton").Click();
    EXPECT_EQ(selector.alpha(), developer ? 1 : 0);
    EXPECT_EQ(selector.interactable, developer);
    EXPECT_EQ(selector.blocksRaycasts, developer);
    if (!developer) continue;
    Button("LevelSelectorPanel/LevelSelectorPanelExit").Click();
    EXPECT_EQ(selector.alpha(), 0);
    EXPECT_FALSE(selector.blocksRaycasts);
  }
}

TEST_F(DeveloperPanels, TheTrofyRoadButtonIsPlacedOnlyWithTheSwitchAndReplaysTheSlideAndItsGrant) {
  for (bool developer : {false, true}) {
    SCOPED_TRACE(developer);
    RestartEngine();
    Start(developer);
    Advance(0.5);  // the curtain lets presses through
    auto* road = game::TrofyRoad::Instance();
    auto* wallet = game::MoneyWallet::Instance();
    ASSERT_TRUE(road && wallet);
    ASSERT_FALSE(road->IsSliding()) << "level 1 does not slide by itself";
    ASSERT_EQ(road->trofyPoints[1]->GetTrofyType(), game::TrofyType::Gem);
    const int gems = wallet->GemCount();
    engine::Button* slide = TutorialUI::FindSceneButton("OpenTrofyRoadButton");
    EXPECT_EQ(slide != nullptr, developer) << "only a developer's run has the button";
    if (slide) testing_support::Tap(slide->gameObject());
    EXPECT_EQ(road->IsSliding(), developer);
    Advance(3);
    EXPECT_FALSE(road->IsSliding());
    EXPECT_EQ(wallet->GemCount(), gems + (developer ? road->GemReward(1) : 0));
    EXPECT_EQ(road->gemRewardCard->IsShown(), developer);
  }
}

// Pressing button 7 sets both the level number and the map to 7 and reloads the scene.
TEST_F(DeveloperPanels, ALevelButtonShowsItsLevelAndLoadsIt) {
  Start(true);
  Button("LevelSelectButton").Click();
  engine::Button& seven = Button("LevelSelectorPanel/LevelButton7");
  EXPECT_EQ(seven.GetComponentInChildren<engine::Text>()->text, "7");
  seven.Click();
  Advance(0.5);  // the scene reloads
  // Fetched after the reload, as is the panel below, because objects of the scene before it are
  // gone.
  auto* levels = game::LevelManager::Instance();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->GetLevel(), 7);
  EXPECT_EQ(levels->GetLevelSave().map, 7);
  EXPECT_EQ(Panel("LevelSelectorPanel").alpha(), 0) << "the reload closes the selector";
}

TEST_F(DeveloperPanels, TheDollarCounterOpensTheUnitSelectorAndTheGemCounterPaysOnlyWithTheSwitch) {
  for (bool developer : {false, true}) {
    SCOPED_TRACE(developer);
    RestartEngine();
    Start(developer);
    Advance(0.5);  // the curtain lets presses through
    auto* wallet = game::MoneyWallet::Instance();
    const int before = wallet->DollarCount();
    testing_support::Tap(Button("PrepareToBattleWindow/MoneyCounter").gameObject());
    EXPECT_EQ(Panel("UnitSelectorPanel").alpha(), developer ? 1 : 0);
    EXPECT_EQ(wallet->DollarCount(), before + (developer ? 1000 : 0));
    const int gems = wallet->GemCount();
    Button("PrepareToBattleWindow/GemCounter").Click();
    EXPECT_EQ(wallet->GemCount(), gems + (developer ? game::GemDisplay::DEVELOPER_GEMS : 0));
  }
}

// The money comes with each call of Show, not with the change from closed to open, so two calls in
// a row add 2 x 1000.
TEST_F(DeveloperPanels, EveryShowOfTheUnitSelectorAddsAThousandDollars) {
  Start(true);
  auto* wallet = game::MoneyWallet::Instance();
  const int before = wallet->DollarCount();
  game::UnitSelector::Instance()->Show();
  game::UnitSelector::Instance()->Show();  // already open
  EXPECT_EQ(wallet->DollarCount(), before + 2000);
  EXPECT_EQ(Panel("UnitSelectorPanel").alpha(), 1);
}

// The board holds no tank at first, so one press gives exactly one. Further presses fill the
// remaining cells, and on a full board another press must leave the number of busy slots
// unchanged.
TEST_F(DeveloperPanels, AUnitButtonPutsItsTypeOnTheBoardWhileACellIsEmpty) {
  Start(true);
  game::UnitSelector::Instance()->Show();
  engine::Button& tank = Button("UnitSelectorPanel/UnitButtonTank");
  EXPECT_EQ(tank.GetComponentInChildren<engine::Text>()->text, "Tank");
  tank.Click();
  EXPECT_EQ(Squads(UnitType::Tank), 1);
  while (!board->EmptySlots().empty()) tank.Click();
  const std::size_t busy = board->BusySlots().size();
  tank.Click();
  EXPECT_EQ(board->BusySlots().size(), busy) << "a full board takes nothing";
}

}  // namespace
