#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "game/board/UnitGroup.h"
#include "game/data/Content.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/ScreenFlow.h"
#include "game/ui/UnitCardDisplay.h"
#include "engine/app/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MoneyWallet.h"
#include "game/vehicle/UpgradeMenu.h"
#include "support/SceneFind.h"
#include "support/SentParams.h"
#include "support/ServicesFixture.h"

namespace {

using game::GameState;
using game::WindowType;

class ScreenFlow : public testing_support::ServicesTest {
 protected:
  void Start(bool adsOff = true) {
    MakeServices();
    if (adsOff) game::AdsManager::Instance().CancelAllAds(true, true);
    LoadGameScene();
    Advance(2.1);  // past the curtain
    gsm = game::GameStateManager::Instance();
    windows = game::WindowsManager::Instance();
  }
  template <class T>
  T* Find() {
    return engine::FindFirstObjectOfType<T>();
  }
  void Tap(const std::string& name) {
    engine::GameObject* g = testing_support::Named(name);
    ASSERT_NE(g, nullptr) << name;
    testing_support::Tap(*g);
  }
  /// Whether a press at the centre of the named object reaches it (or one of its children).
  bool OnTop(const std::string& name) {
    engine::GameObject* g = testing_support::Named(name);
    if (!g) return false;
    engine::Rect r = g->GetComponent<engine::RectTransform>()->ScreenRect();
    for (engine::GameObject* hit = engine::EventSystem::RaycastUI({r.x + r.width / 2, r.y + r.height / 2}); hit;
         hit = hit->parent())
      if (hit == g) return true;
    return false;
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

// The rating comes before the result window, and answering it opens that window without a further
// wait. The answer is stored as 1 and sent as an event.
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
  // The next button's delay counts from the victory and not from the opening of the window: it is
  // locked at 4.8 s and free by 5.1 s, although the window itself opened only at 1 s.
  Advance(3.8);  // 4.8 s after the victory
  EXPECT_FALSE(complete->nextButton->interactable);
  Advance(0.3);
  EXPECT_TRUE(complete->nextButton->interactable);
}

// Leaving the rating through Exit leads on just like an answer, here to the window of a lost
// level.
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
  // A Ref turns false once its object is destroyed, so it shows when the old scene is gone.
  engine::Ref<game::LevelManager> old(game::LevelManager::Instance());
  // The level goes up at the press, before the reload, so the scene that loads next already finds
  // level 2.
  EXPECT_EQ(old->GetLevel(), 2);
  // At 0.45 s the curtain is still closing and the old scene is alive. It is gone by 0.65 s.
  Advance(0.45);
  EXPECT_TRUE(old);
  Advance(0.2);  // the curtain closed, the hook ran at once, the scene reloaded
  EXPECT_FALSE(old);
  EXPECT_EQ(game::LevelManager::Instance()->CurrentLevel()->gameObject().name(), "Level_02");
}

// With the bonus panel allowed, the press opens that panel instead of leaving the level. The level
// still goes from 5 to 6 although canIncreaseLevel is false, and no reward is stored on this path.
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

// Two taps on one result button must count as one, otherwise a double tap on next level would skip
// from level 1 to 3.
TEST_F(ScreenFlow, ResultButtonsActOnlyOnTheirFirstPress) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "next level");
    // Marked as rated, so the result window comes up without the rating in between.
    engine::Prefs::SetInt(game::GameStateManager::RATE_US, 1);
    Start();
    gsm->ChangeState(restart ? GameState::Fail : GameState::Victory);
    Advance(5.5);  // the result window and its controls are up
    // Both branches are cast to the common base, since the conditional needs one type for the two
    // different components.
    engine::Component* owner = restart ? static_cast<engine::Component*>(Find<game::RestartGame>())
                                       : static_cast<engine::Component*>(Find<game::NextLevelButton>());
    ASSERT_NE(owner, nullptr);
    auto* button = owner->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Click());
    EXPECT_FALSE(button->Click());  // a second tap before the reload
    // Restart keeps the level at 1, and next level raises it to 2 only once.
    EXPECT_EQ(game::LevelManager::Instance()->GetLevel(), restart ? 1 : 2);
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    // The raised level is on disk, so it is removed to let the next pass begin at level 1 again.
    std::filesystem::remove(folder / "Level");
  }
}

// Leaving a level goes through the after-level interstitial, which holds the
// reload until the ad ends; only the bonus level's restart skips it.
TEST_F(ScreenFlow, LeavingALevelWaitsForTheAfterLevelInterstitialUnlessForced) {
  // The curtain closed without its ad flag (as the bonus-level offer closes it) reloads at once too.
  enum class Way { NextLevel, Restart, ForcedRestart, CurtainWithoutAd };
  for (Way way : {Way::NextLevel, Way::Restart, Way::ForcedRestart, Way::CurtainWithoutAd}) {
    SCOPED_TRACE(static_cast<int>(way));
    Start(false);
    mediation->interstitial()->MakeReady();
    engine::Ref<game::LevelManager> old(game::LevelManager::Instance());
    if (way == Way::NextLevel) {
      gsm->ChangeState(GameState::Victory);
      Find<game::NextLevelButton>()->NextLevel();
      Advance(0.6);  // the curtain has closed
    } else if (way == Way::CurtainWithoutAd) {
      game::LoadScreen::Instance()->FadeIn(1, true, false);
      Advance(0.6);
    } else {
      gsm->ChangeState(GameState::Fail);
      auto* restart = Find<game::RestartGame>();
      restart->isBonusLevel = way == Way::ForcedRestart;
      restart->Restart();
      Advance(0.1);
    }
    const bool forced = way == Way::ForcedRestart || way == Way::CurtainWithoutAd;
    EXPECT_EQ(mediation->interstitial()->shows, forced ? 0 : 1);
    EXPECT_EQ(static_cast<bool>(old), !forced);  // held by the ad
    if (!forced) {
      mediation->FinishShow();
      Advance(0.1);
      EXPECT_FALSE(old);
    }
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    mediation = std::make_shared<platform::ScriptedAdMediation>(testing_support::InstantAds());
    std::filesystem::remove(folder / "Level");
  }
}

// Once the rating has been answered, the result window comes 2 s after the end of the battle.
// Without an answer, the rating window comes up at once.
TEST_F(ScreenFlow, TheResultWindowFollowsTheRateUsAnswerAfterItsDelay) {
  struct Row {
    GameState end;
    int rated;
    WindowType window;
    double delay;
  };
  const Row rows[] = {{GameState::Victory, 1, WindowType::Complete, 2.0},
                      {GameState::Fail, 1, WindowType::Fail, 2.0},
                      {GameState::Victory, 0, WindowType::RateUs, 0},
                      {GameState::Fail, 0, WindowType::RateUs, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(engine::Format("{0} rated {1}", row.end, row.rated));
    engine::Prefs::SetInt(game::GameStateManager::RATE_US, row.rated);
    Start();
    gsm->ChangeState(GameState::Battle);
    gsm->ChangeState(row.end);
    // The windows are stored in the order of their enum values, so the type serves as the index.
    // Nearly full alpha counts as shown, which leaves out a window that is still fading in.
    auto shown = [&] { return windows->windows[static_cast<int>(row.window)]->alpha() > 0.99f; };
    if (row.delay > 0) {
      // Looks at 1.9 s, where the window must not be up yet, and again at 2.3 s, when the fade is
      // over too.
      Advance(row.delay - 0.1);
      EXPECT_FALSE(shown());
      Advance(0.4);  // the delay and the window's fade
    } else {
      Advance(0.3);
    }
    EXPECT_TRUE(shown());
    EXPECT_EQ(windows->CurrentWindow(), row.window);
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    // Removes the stored wallet, so that money from one row does not carry over into the next.
    std::filesystem::remove(folder / "MoneyAndGems");
  }
}

TEST_F(ScreenFlow, RateUsAnswersSendTheirResultAndOnlyExcellentOpensTheStore) {
  struct Row {
    void (game::RateUsPanel::*answer)();
    int result;
    bool opensStore;
  };
  const Row rows[] = {{&game::RateUsPanel::Exit, 0, false},
                      {&game::RateUsPanel::DontRate, 1, false},
                      {&game::RateUsPanel::RateUs, 5, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.result);
    Start();
    gsm->ChangeState(GameState::Fail);
    (Find<game::RateUsPanel>()->*row.answer)();
    EXPECT_EQ(analytics->events.back().name, "rate_us");
    EXPECT_EQ(testing_support::ParamsOf(analytics->events.back()).value("rate_result", -1), row.result);
    EXPECT_EQ(engine::Prefs::GetInt("rate_us"), 1);
    ASSERT_EQ(engine::Application::OpenedLinks().size(), row.opensStore ? 1u : 0u);
    if (row.opensStore) {
      EXPECT_EQ(engine::Application::OpenedLinks()[0], game::Content::Get().links.store);
    }
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    engine::Prefs::DeleteKey("rate_us");
  }
}

TEST_F(ScreenFlow, TheUnitCardShowsStarsIconAndLabelsOfTheSquad) {
  Start();
  auto* card = Find<game::UnitCardDisplay>();
  ASSERT_NE(card, nullptr);
  auto starsShown = [&](std::string& sprite) {
    int n = 0;
    for (auto& s : card->stars)
      if (s && s->enabled()) {
        ++n;
        sprite = s->sprite;
      }
    return n;
  };
  struct Row {
    int level;
    int stars;
    bool gold;
    int icon;
  };
  // Gold begins above level 3; the icon index stops at 3.
  const Row rows[] = {{1, 1, false, 1}, {3, 3, false, 3}, {4, 1, true, 4}, {6, 3, true, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    auto& g = Make("squad").AddComponent<game::UnitGroup>();
    g.currentLevel = row.level;
    card->SubscribeSetUI(game::UnitType::MachineGunner, row.level, g.UnitStats);
    std::string sprite;
    EXPECT_EQ(starsShown(sprite), row.stars);
    EXPECT_EQ(sprite, row.gold ? card->goldStar : card->standardStar);
    EXPECT_EQ(card->unitIcon->sprite, engine::Format("icon_MachineGunner_{0}", row.icon));
    EXPECT_EQ(card->unitNameText->text, "MachineGunner");
    g.UnitStats(310 + row.level, 40 + row.level, g);
    g.UnitStats(1, 1, g);  // the card listens to the first report only
    EXPECT_EQ(card->healthText->text, std::to_string(310 + row.level));
    EXPECT_EQ(card->damageText->text, std::to_string(40 + row.level));
  }
  game::UnitData data;
  data.healthPoints = 150;
  data.damagePoints = 20;
  card->SetUI(game::UnitType::RPGman, data);  // a first purchase
  std::string sprite;
  EXPECT_EQ(starsShown(sprite), 1);
  EXPECT_EQ(card->unitNameText->text, "RPGman");
  EXPECT_EQ(card->unitIcon->sprite, "icon_RPGman_1");
  EXPECT_EQ(card->healthText->text, "150");
  EXPECT_EQ(card->damageText->text, "20");
}

// Loads the scene by hand, because Start would already run past the moments that matter here.
TEST_F(ScreenFlow, TheStartEntersThePreparationAndTheCurtainOpensAfterOneAndAHalfSeconds) {
  MakeServices();
  LoadGameScene();
  gsm = game::GameStateManager::Instance();
  std::string trace;
  // Subscribed after loading but before the first frame, as the start steps run in that frame. Any
  // later and their signals would be missed.
  gsm->InputBlock.Subscribe([&](bool b) { trace += b ? "block " : "unblock "; });
  gsm->HideUnits.Subscribe([&](bool b) { trace += b ? "hide " : "show "; });
  Frame();  // the start steps
  // Input is blocked first, then the units are shown, which is the signal HideUnits with false.
  EXPECT_EQ(trace, "block show ");
  auto* curtain = Find<game::LoadScreen>();
  ASSERT_NE(curtain, nullptr);
  auto* group = curtain->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // Together with the frame above this is just under 1.5 s, so the curtain is still opaque and
  // still catches touches.
  Advance(1.45);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  EXPECT_TRUE(group->blocksRaycasts);
  Advance(0.6);  // opened after 1.5 s, faded in 0.5 s
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_FALSE(group->blocksRaycasts);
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
    // The index into the manager's list of pages, which ties a button to its page.
    tb.tabPage = i;
    tabs.tabButtons.emplace_back(&tb);
    buttons.push_back(&tb);
  }
  // No frame runs after the press, so the switch has to be immediate. Page 1 appears and its
  // button takes the selected colour, while the others are hidden, with page 2 no longer catching
  // touches.
  buttons[1]->ChangeTab();
  EXPECT_EQ(tabs.tabs[1]->alpha(), 1);
  EXPECT_EQ(tabs.tabs[0]->alpha(), 0);
  EXPECT_FALSE(tabs.tabs[2]->blocksRaycasts);
  EXPECT_EQ(buttons[1]->GetComponent<engine::Image>()->color, tabs.selectedTabColor);
  EXPECT_EQ(buttons[0]->GetComponent<engine::Image>()->color, tabs.hideTabColor);
}

TEST_F(ScreenFlow, CloseAndTheCountersOfTheUpgradeWindowStayAboveBothTabPages) {
  Start();
  Tap("UpgradeButton");
  ASSERT_EQ(windows->CurrentWindow(), WindowType::Upgrade);
  Tap("SkinTabButton");
  auto* skinPage = testing_support::NamedComponent<engine::CanvasGroup>("SkinPage");
  ASSERT_EQ(skinPage->alpha(), 1);
  // The upgrade page's own content is hidden with it: a press where the health bar was upgrades nothing.
  auto* wallet = game::MoneyWallet::Instance();
  wallet->Add(100000, game::MoneyType::Gem);
  const int gems = wallet->GemCount();
  Tap("HealthBarButton");
  EXPECT_EQ(wallet->GemCount(), gems);
  for (const char* top : {"UpgradeMoneyCounter", "UpgradeGemCounter", "CloseButton"}) EXPECT_TRUE(OnTop(top)) << top;
  Tap("CloseButton");
  EXPECT_EQ(windows->CurrentWindow(), WindowType::PrepareToBattle);
  EXPECT_EQ(gsm->CurrentState(), GameState::PrepareToBattle);
}

}  // namespace
