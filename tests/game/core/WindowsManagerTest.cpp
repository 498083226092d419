#include <gtest/gtest.h>

#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/WindowsManager.h"
#include "game/data/UnitData.h"
#include "game/board/UnitGroup.h"
#include "game/ui/UnitCardDisplay.h"
#include "support/GameFixture.h"

namespace {

using game::WindowsManager;
using game::WindowType;

class WindowsTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    LoadGameScene();
    Frame();
    windows = WindowsManager::Instance();
    ASSERT_NE(windows, nullptr);
    // Lets the opening fade settle, since Shown accepts only a window close to full alpha.
    Advance(0.3);
  }
  float Alpha(WindowType t) { return windows->windows[static_cast<int>(t)]->alpha(); }
  // Stricter than ShownCount below: a window in mid-fade is counted there but is not yet Shown.
  // The enum's number is the index into windows.
  bool Shown(WindowType t) { return Alpha(t) > 0.99f && windows->windows[static_cast<int>(t)]->blocksRaycasts; }
  int ShownCount() {
    int n = 0;
    for (auto& w : windows->windows) n += w->alpha() > 0.01f;
    return n;
  }
  /// Presses a button the way a player would.
  void Tap(engine::Button& b) {
    // Aims at the centre of the button's screen rectangle. A frame runs after the press and
    // another after the release, so each is handled on its own.
    auto r = b.GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Pointer::Press({r.x + r.width / 2, r.y + r.height / 2});
    Frame();
    engine::Pointer::Release();
    Frame();
  }
  WindowsManager* windows = nullptr;
};

TEST_F(WindowsTest, StartsOnThePreparationWindowAlone) {
  EXPECT_TRUE(Shown(WindowType::PrepareToBattle));
  EXPECT_EQ(ShownCount(), 1);
}

TEST_F(WindowsTest, DelayedSwapHidesAllThenShowsWithoutConfetti) {
  // The delay is in milliseconds while Advance takes seconds: at 1.9 s all windows are hidden, and
  // at 2.3 s the new one is fully shown.
  windows->SwapWindow(WindowType::Complete, 2000);
  Advance(1.9);
  EXPECT_EQ(ShownCount(), 0);
  Advance(0.4);
  EXPECT_TRUE(Shown(WindowType::Complete));
  EXPECT_FALSE(windows->confettiFX->isPlaying());
  windows->SwapWindow(WindowType::BonusLevelVictory);
  EXPECT_TRUE(windows->confettiFX->isPlaying());
}

TEST_F(WindowsTest, ImmediateSwapDuringADelayedOneWinsAndTheWaitShowsTheCurrentWindow) {
  // The Fail swap would end its wait at 2.0 s. Settings is asked for at 0.5 s and shown by 0.8 s;
  // the clock then runs to 2.8 s, past the end of that wait, and Settings must still be up.
  windows->SwapWindow(WindowType::Fail, 2000);
  Advance(0.5);
  windows->SwapWindow(WindowType::Settings);
  Advance(0.3);
  EXPECT_TRUE(Shown(WindowType::Settings));
  Advance(2);
  EXPECT_TRUE(Shown(WindowType::Settings));
  EXPECT_FALSE(Shown(WindowType::Fail));
}

TEST_F(WindowsTest, DelayedSwapIsCancelledByASceneReload) {
  windows->SwapWindow(WindowType::Fail, 1000);
  LoadGameScene();
  // Runs past the 1 s delay, so a wait that outlived the reload would fire within this span.
  Advance(1.5);  // the old manager's wait must not run (ASan would catch a freed one)
  EXPECT_EQ(WindowsManager::Instance()->CurrentWindow(), WindowType::PrepareToBattle);
}

TEST_F(WindowsTest, AHiddenWindowNoLongerTakesTaps) {
  Advance(2.1);  // the curtain opens
  // Looked up by name among the window's children while it is still the current one, then tapped
  // after the swap.
  engine::GameObject* attack = nullptr;
  for (auto* b : windows->windows[static_cast<int>(WindowType::PrepareToBattle)]->GetComponentsInChildren<engine::Button>())
    if (b->gameObject().name() == "AttackButton") attack = &b->gameObject();
  ASSERT_NE(attack, nullptr);
  windows->SwapWindow(WindowType::Settings);
  Advance(0.3);
  auto& prepare = *windows->windows[static_cast<int>(WindowType::PrepareToBattle)];
  EXPECT_FALSE(prepare.blocksRaycasts);
  EXPECT_FALSE(prepare.interactable);
  Tap(*attack->GetComponent<engine::Button>());  // where the attack button was
  // An unchanged state shows that the tap did not reach the hidden button.
  EXPECT_EQ(game::GameStateManager::Instance()->CurrentState(), game::GameState::PrepareToBattle);
}

TEST_F(WindowsTest, UpgradeMenuButtonsSwitchWindowStateAndCameraThroughThePointer) {
  Advance(2.1);  // the curtain opens
  std::string trace;
  auto* gsm = game::GameStateManager::Instance();
  auto* cameras = game::CameraHandler::Instance();
  ASSERT_NE(cameras, nullptr);
  gsm->HideUnits.Subscribe([&](bool hide) { trace += hide ? "hide " : "show "; });
  Tap(*windows->openUpgradeMenu);
  EXPECT_EQ(windows->CurrentWindow(), WindowType::Upgrade);
  EXPECT_EQ(gsm->CurrentState(), game::GameState::UpgradeMenu);
  EXPECT_EQ(cameras->CurrentCameraType(), game::CameraType::Upgrade);
  Advance(0.3);
  Tap(*windows->closeUpgradeMenu);
  EXPECT_EQ(windows->CurrentWindow(), WindowType::PrepareToBattle);
  EXPECT_EQ(gsm->CurrentState(), game::GameState::PrepareToBattle);
  EXPECT_EQ(cameras->CurrentCameraType(), game::CameraType::MenuDefaultCamera);
  EXPECT_EQ(trace, "hide show ");
}

// The upgrade menu's events come once its window shows and before the game state changes.
TEST_F(WindowsTest, UpgradeMenuEventsComeBetweenTheWindowAndTheState) {
  Advance(2.1);  // the curtain opens
  auto* gsm = game::GameStateManager::Instance();
  std::string trace;
  auto note = [&](const char* what) {
    trace += engine::Format("{0}:{1}:{2} ", what, windows->CurrentWindow(), gsm->CurrentState());
  };
  windows->UpgradeMenuOpened.Subscribe([&] { note("opened"); });
  windows->UpgradeMenuClosed.Subscribe([&] { note("closed"); });
  Tap(*windows->openUpgradeMenu);
  Advance(0.3);
  Tap(*windows->closeUpgradeMenu);
  EXPECT_EQ(trace, "opened:Upgrade:PrepareToBattle closed:PrepareToBattle:UpgradeMenu ");
}

TEST_F(WindowsTest, TheCardEventsComeWithTheCardWindowShownAndTheCardFollowsThem) {
  std::string trace;
  windows->CardFirstSpawnShown.Subscribe([&](game::UnitType type, const game::UnitData& data) {
    trace += engine::Format("first {0} {1} {2} ", type, data.healthPoints, windows->CurrentWindow());
  });
  game::UnitData data;
  data.healthPoints = 42;
  windows->SwapWindowToCardFirstSpawn(WindowType::UnitCard, game::UnitType::RPGman, data);
  EXPECT_EQ(trace, "first RPGman 42 UnitCard ");

  // The scene's card follows both events.
  auto* card = windows->GetComponentInChildren<game::UnitCardDisplay>(true);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->unitNameText->text, "RPGman");
  EXPECT_EQ(card->healthText->text, "42");
  engine::GameObject& squad = eng->activeScene().CreateGameObject("squad");
  auto& group = squad.AddComponent<game::UnitGroup>();
  group.currentLevel = 2;
  windows->SwapWindowToCardUpgrade(WindowType::UnitCard, game::UnitType::MachineGunner, 2, false, group.UnitStats);
  EXPECT_EQ(card->unitNameText->text, "MachineGunner");
  group.UnitStats(77, 9, group);
  EXPECT_EQ(card->healthText->text, "77");
}

}  // namespace
