// The first-run tutorial through the game scene: the steps and what they
// store, resuming from a stored step, test mode, the hands and the layouts.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/board/GroupManager.h"
#include "game/board/Shop.h"
#include "game/board/SlotManager.h"
#include "game/data/SlotStat.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelSave.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "game/progression/MergeHand.h"
#include "game/progression/TutorialManager.h"
#include "game/progression/TutorialUI.h"
#include "game/ui/UiBuild.h"
#include "support/ServicesFixture.h"

namespace {

using game::GameState;
using game::SlotState;
using game::TutorialManager;
using game::TutorialStep;
using game::TutorialUI;
using game::UnitType;

constexpr const char* KEY = TutorialManager::SAVE_KEY;

engine::GameObject* FindNamed(engine::GameObject& g, const std::string& name) {
  if (g.name() == name) return &g;
  for (auto& child : g.children())
    if (auto* f = FindNamed(*child, name)) return f;
  return nullptr;
}

engine::GameObject* FindInScene(engine::Scene& scene, const std::string& name) {
  for (auto& root : scene.roots())
    if (auto* f = FindNamed(*root, name)) return f;
  return nullptr;
}

class Tutorial : public testing_support::ServicesTest {
 protected:
  Tutorial() { engine::Prefs::DeleteKey(KEY); }  // a first run

  // Stand-ins for the upgrade window's two bar buttons, where the game scene has none yet.
  void LoadGameScene() {
    auto list = game::BuildList();
    auto build = list[game::GAME_SCENE].build;
    list[game::GAME_SCENE].build = [build](engine::Scene& scene) {
      build(scene);
      engine::GameObject* window = FindInScene(scene, "UpgradeWindow");
      ASSERT_NE(window, nullptr);
      for (const char* bar : {"HealthBar", "DamageBar"})
        if (!FindNamed(*window, std::string(bar) + "Button"))
          game::ui::CreateButton(game::ui::CreateChild(*window, std::string(bar) + "Upgrade", game::ui::Centered({600, 140})),
                                 std::string(bar) + "Button", game::ui::Centered({160, 120}, {200, 0}), "+");
    };
    eng->SetBuildList(list);
    eng->LoadScene(game::GAME_SCENE);
  }
  void NewEngine() { RestartEngine(); }

  /// Loads the game scene; `stored` is the step found under the key, if any.
  void Start(std::optional<int> stored = std::nullopt) {
    if (stored) engine::Prefs::SetInt(KEY, *stored);
    MakeServices();
    LoadGameScene();
    Advance(1.6);  // the board is loaded and the curtain is open
    ui = TutorialUI::Instance();
    board = game::SlotManager::Instance();
    ASSERT_NE(board, nullptr);
  }
  void StartWithTwoRiflemen(int stored) {
    SaveTwoRiflemen();
    Start(stored);
  }
  static int Stored() { return engine::Prefs::GetInt(KEY, -1); }
  engine::Button& Button(const std::string& path) {
    engine::Button* b = TutorialUI::FindSceneButton(path);
    EXPECT_NE(b, nullptr) << path;
    return *b;
  }
  engine::Button& Action(std::size_t i) { return Button(content().tutorial.actionButtons[i]); }
  /// The hint panels shown, by index.
  std::vector<int> ShownHints() {
    std::vector<int> shown;
    for (std::size_t i = 0; ui && i < ui->canvasGroups.size(); ++i)
      if (ui->canvasGroups[i]->alpha() > 0) shown.push_back(static_cast<int>(i));
    return shown;
  }
  /// Which of the five lockable buttons can be pressed, in their order.
  std::string Unlocked() {
    const auto& l = content().tutorial.lockable;
    std::string out;
    for (const auto* path : {&l.upMenuButton, &l.healthUpButton, &l.closeUpMenuButton, &l.buyCellButton,
                             &l.attackButton})
      out += Button(*path).interactable ? '1' : '0';
    return out;
  }
  /// Drags the squad of cell `from` onto cell `to`, as the drag manager does,
  /// then takes the unit card the merge opens.
  void Merge(int from, int to) {
    game::Slot& a = *board->unitSlots.at(from);
    game::UnitGroup* g = a.GetGroupFromSlot();
    a.ClearSlot();
    board->unitSlots.at(to)->Refresh(*g, a);
    TakeCard();
  }
  /// Takes the unit card a merge or a first purchase opens.
  void TakeCard() {
    Frame();
    if (auto* card = TutorialUI::FindSceneButton("UnitCardWindow/GetUnitButton")) card->Click();
    Frame();
  }
  std::vector<int> CellsWithHands() {
    std::vector<int> cells;
    for (auto* hand : eng->FindObjectsOfType<game::MergeHand>())
      if (hand->Shown()) cells.push_back(hand->GetSlot()->index);
    std::sort(cells.begin(), cells.end());
    return cells;
  }
  /// The UI layout in the scene, which sits in the canvas's layout holder.
  std::string LayoutName() {
    std::string found;
    for (const auto* l : {&content().tutorial.tutorialLayout, &content().tutorial.bonusLevelLayout,
                          &content().tutorial.standardLayout})
      if (engine::GameObject* g = FindInScene(eng->activeScene(), l->templateName)) {
        EXPECT_TRUE(found.empty()) << "one layout per scene";
        EXPECT_EQ(g->parent()->name(), "Layout");
        found = l->templateName;
      }
    return found;
  }

  TutorialUI* ui = nullptr;
  game::SlotManager* board = nullptr;
};

TEST_F(Tutorial, AFirstRunStoresEveryStepAndUnlocksTheButtonsInTurn) {
  Start();
  EXPECT_EQ(Stored(), -1);
  EXPECT_EQ(ShownHints(), std::vector<int>{0});
  EXPECT_EQ(Unlocked(), "00000");
  EXPECT_TRUE(log.Contains("Current Tutorial Step = BuyUnit"));

  Action(0).Click();  // buy
  EXPECT_EQ(Stored(), 1);
  TakeCard();
  EXPECT_TRUE(ShownHints().empty());
  EXPECT_TRUE(log.Contains("Buy Unit!"));
  Advance(0.9);
  EXPECT_TRUE(CellsWithHands().empty()) << "the hands wait a second";
  Advance(0.2);
  ASSERT_EQ(CellsWithHands().size(), 1u);
  const int bought = CellsWithHands()[0];
  EXPECT_EQ(board->unitSlots[bought]->Group()->unitType, UnitType::Rifleman);

  Action(0).Click();  // a second squad to merge with; the step is past buying
  EXPECT_EQ(Stored(), 1);
  int second = -1;
  for (auto& s : board->BusySlots())
    if (s->index != bought && !s->Group()->IsPlayer()) second = s->index;
  ASSERT_GE(second, 0);
  Merge(second, bought);
  EXPECT_EQ(Stored(), 2);
  EXPECT_TRUE(CellsWithHands().empty());
  EXPECT_EQ(ShownHints(), std::vector<int>{2});
  EXPECT_EQ(Unlocked(), "10000");

  // Each press runs the button's own handler and then the step.
  struct Press {
    std::size_t action;
    int stored;
    int hint;
    const char* unlocked;
  } presses[] = {{1, 3, 3, "10000"}, {2, 4, 4, "10100"}, {3, 5, 5, "11111"}, {4, 6, -1, "11111"}};
  for (const Press& p : presses) {
    Action(p.action).Click();
    Frame();
    EXPECT_EQ(Stored(), p.stored) << p.action;
    EXPECT_EQ(ShownHints(), p.hint < 0 ? std::vector<int>{} : std::vector<int>{p.hint}) << p.action;
    EXPECT_EQ(Unlocked(), p.unlocked) << p.action;
    if (p.action == 1) {
      EXPECT_EQ(game::WindowsManager::Instance()->CurrentWindow(), game::WindowType::Upgrade);
    }
  }
  EXPECT_EQ(game::GameStateManager::Instance()->CurrentState(), GameState::Battle);
  EXPECT_TRUE(log.Contains("Saving End"));
}

TEST_F(Tutorial, ASecondMergeLeavesTheTutorialWhereItIs) {
  StartWithTwoRiflemen(static_cast<int>(TutorialStep::Merge));
  game::GroupManager::Instance()->LoadUnitGroup(UnitType::Rifleman, 2, 3);
  board->RefreshSlots(*board->unitSlots[3], board->unitSlots[3]->Group(), SlotState::Busy, 3, true);
  Merge(1, 0);
  ASSERT_EQ(Stored(), 2);
  Action(1).Click();
  ASSERT_EQ(Stored(), 3);
  Merge(0, 3);  // two level-2 squads, in another cell
  EXPECT_EQ(board->unitSlots[3]->Group()->currentLevel, 3);
  EXPECT_EQ(Stored(), 3);
  EXPECT_EQ(ShownHints(), std::vector<int>{3});
  EXPECT_EQ(Unlocked(), "10000");
}

TEST_F(Tutorial, AResumeAtTheOpenUpgradeStepUnlocksOnlyItsButtonAndPlaysOnToTheEnd) {
  Start(2);
  EXPECT_EQ(ShownHints(), std::vector<int>{2});
  EXPECT_EQ(Unlocked(), "10000");
  ASSERT_TRUE(Action(1).Click());
  EXPECT_EQ(Stored(), 3);
  EXPECT_EQ(ShownHints(), std::vector<int>{3});
  ASSERT_TRUE(Action(2).Click());
  EXPECT_EQ(Stored(), 4);
  ASSERT_TRUE(Action(3).Click());
  EXPECT_EQ(Stored(), 5);
  EXPECT_EQ(Unlocked(), "11111");
  ASSERT_TRUE(Action(4).Click());
  EXPECT_EQ(Stored(), 6);
}

TEST_F(Tutorial, AResumeAtTheUpgradeStepsGoesOnAtTheAttackWithEverythingUnlocked) {
  for (int stored : {3, 4, 5}) {
    NewEngine();
    Start(stored);
    EXPECT_EQ(ShownHints(), std::vector<int>{5}) << stored;
    EXPECT_EQ(Unlocked(), "11111") << stored;
    EXPECT_EQ(Stored(), stored) << "a resume stores nothing by itself";
    Action(4).Click();
    EXPECT_EQ(Stored(), 6) << stored;
    EXPECT_TRUE(ShownHints().empty());
  }
}

TEST_F(Tutorial, AResumeAtTheMergeShowsTheHandsASecondAfterStartOverTheSquadsOnly) {
  engine::Prefs::SetInt(KEY, 1);
  SaveTwoRiflemen();
  MakeServices();
  LoadGameScene();
  ui = TutorialUI::Instance();
  board = game::SlotManager::Instance();
  Advance(0.9);
  EXPECT_TRUE(CellsWithHands().empty());
  Advance(0.2);
  EXPECT_EQ(CellsWithHands(), (std::vector<int>{0, 1})) << "not over the vehicle's squad in cell 2";
  EXPECT_TRUE(ShownHints().empty());
  EXPECT_EQ(Unlocked(), "00000");
  // Picking a squad up hides its hand.
  board->unitSlots[1]->GetGroupFromSlot();
  EXPECT_EQ(CellsWithHands(), std::vector<int>{0});
}

TEST_F(Tutorial, AHandsSecondThatOutlivesItsSceneNeverRuns) {
  StartWithTwoRiflemen(1);  // hands are due at 1 s; the scene is 1.6 s old
  // Ask again, then reload before the second is up: the new scene has
  // finished the tutorial and must show no hand from the old one's tasks.
  TutorialManager::Instance()->ShowMergeHand();
  engine::Prefs::SetInt(KEY, 6);
  LoadGameScene();
  Advance(1.5);
  EXPECT_TRUE(CellsWithHands().empty());
}

TEST_F(Tutorial, AStoredValueOutsideTheStepsIsReadAsTheNearestStep) {
  Start(42);  // past the end: finished, nothing locked
  EXPECT_TRUE(TutorialManager::Instance()->IsTutorEnd());
  EXPECT_EQ(LayoutName(), content().tutorial.standardLayout.templateName);
  EXPECT_EQ(Unlocked(), "11111");
  EXPECT_TRUE(log.Contains("Stored tutorial step 42 is not a step", engine::LogLevel::Warning));
  NewEngine();
  Start(-3);  // below the start: a first run
  EXPECT_EQ(ShownHints(), std::vector<int>{0});
  Action(0).Click();
  EXPECT_EQ(Stored(), 1);
}

TEST_F(Tutorial, TestModeCountsAsFinishedAndStoresNothing) {
  game::GameContent c = content();
  const game::GameContent saved = c;
  c.tutorial.isTest = true;
  game::Content::Set(c);
  StartWithTwoRiflemen(1);
  game::Content::Set(saved);
  EXPECT_TRUE(TutorialManager::Instance()->IsTutorEnd());
  EXPECT_EQ(LayoutName(), content().tutorial.standardLayout.templateName);
  EXPECT_EQ(Unlocked(), "11111");
  Advance(1.1);
  EXPECT_TRUE(CellsWithHands().empty());
  Merge(1, 0);
  Action(4).Click();
  EXPECT_EQ(Stored(), 1) << "nothing stored over what was there";
}

TEST_F(Tutorial, TheLayoutFollowsTheTutorialAndTheLevelKind) {
  const auto& t = content().tutorial;
  struct Case {
    int stored;
    bool bonusLevel;
    std::string layout;
  } cases[] = {{0, false, t.tutorialLayout.templateName},
               {0, true, t.tutorialLayout.templateName},
               {6, false, t.standardLayout.templateName},
               {6, true, t.bonusLevelLayout.templateName}};
  for (const Case& k : cases) {
    NewEngine();
    // Level 6 follows a mini-boss level, so a bonus level may stand there.
    game::Saver::Save(game::LevelSave{game::MapType::Green, k.bonusLevel, 6, 6}, "Level");
    Start(k.stored);
    EXPECT_EQ(game::LevelManager::Instance()->IsBonusLevel(), k.bonusLevel);
    EXPECT_EQ(LayoutName(), k.layout) << k.stored << " " << k.bonusLevel;
  }
}

}  // namespace
