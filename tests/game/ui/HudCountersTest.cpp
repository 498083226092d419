#include "game/ui/HudCounters.h"

#include <gtest/gtest.h>

#include "game/core/GameStateManager.h"
#include "game/core/LevelSave.h"
#include "game/core/MoneyAndGems.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "game/services/AdsManager.h"
#include "game/vehicle/PlayerController.h"
#include "support/SceneFind.h"
#include "support/ServicesFixture.h"

namespace {

using testing_support::Named;

// The strip shows levels in blocks of five. Level 10 belongs to the block 6 to 10, so its first
// cell reads 6 and the current cell has index 4, while level 11 opens a new block at index 0.
TEST(LevelBar, ShowsTheBlockOfTheLevelWithPassedCurrentAndAheadColours) {
  struct Case {
    int level;
    int first;       // number of the first cell
    int currentCell;  // index of the red cell
  };
  for (const Case c : {Case{1, 1, 0}, Case{5, 1, 4}, Case{6, 6, 0}, Case{10, 6, 4}, Case{11, 11, 0}}) {
    engine::Engine eng;
    auto& g = eng.CreateGameObject("strip");
    auto& bar = g.AddComponent<game::LevelBar>();
    for (int i = 0; i < 5; ++i) {
      bar.barImages.emplace_back(&g.CreateChild("cell").AddComponent<engine::Image>());
      bar.texts.emplace_back(&g.CreateChild("text").AddComponent<engine::Text>());
    }
    bar.Draw(c.level);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << "level " << c.level << ", cell " << i);
      EXPECT_EQ(bar.texts[i]->text, std::to_string(c.first + i));
      // Cells before the current one count as passed and those after it as ahead, judged by index
      // within the block.
      const engine::Color want = i == c.currentCell  ? game::LevelBar::CURRENT
                                 : i < c.currentCell ? game::LevelBar::PASSED
                                                     : game::LevelBar::AHEAD;
      EXPECT_EQ(bar.barImages[i]->color, want);
    }
  }
}

// Five images meet only two texts, the second of them null, so just cell 0 is complete. At level 2
// the current cell would be index 1, but without its number it must be skipped and keep its white
// colour, and the missing texts beyond must not be read.
TEST(LevelBar, DrawsOnlyTheCellsThatHaveBothAnImageAndANumber) {
  engine::Engine eng;
  auto& g = eng.CreateGameObject("strip");
  auto& bar = g.AddComponent<game::LevelBar>();
  for (int i = 0; i < 5; ++i) bar.barImages.emplace_back(&g.CreateChild("cell").AddComponent<engine::Image>());
  bar.texts.emplace_back(&g.CreateChild("text").AddComponent<engine::Text>());
  bar.texts.emplace_back(nullptr);
  bar.Draw(2);
  EXPECT_EQ(bar.texts[0]->text, "1");
  EXPECT_EQ(bar.barImages[0]->color, game::LevelBar::PASSED);
  EXPECT_EQ(bar.barImages[1]->color, engine::Color::WHITE) << "a cell without its number stays as authored";
}

// Levels 1 to 3 show one to three standard stars, and levels 4 to 6 show one to three gold ones,
// so level 4 gives 1 and level 6 gives 3.
TEST(StarDisplay, ShowsOneToThreeStarsGoldFromLevelFour) {
  struct Case {
    int level;
    int shown;
    const char* sprite;
  };
  for (const Case c : {Case{1, 1, "star_standard"}, Case{3, 3, "star_standard"}, Case{4, 1, "star_gold"},
                       Case{6, 3, "star_gold"}}) {
    SCOPED_TRACE(c.level);
    engine::Engine eng;
    auto& g = eng.CreateGameObject("squad");
    auto& stars = g.AddComponent<game::StarDisplay>();
    for (int i = 0; i < 3; ++i) stars.stars.emplace_back(&g.CreateChild("star").AddComponent<engine::Image>());
    // The caller decides about gold. The display only folds the level into a count from 1 to 3,
    // which it keeps in currentLevel.
    stars.SetStars(c.level, c.level > 3);
    EXPECT_EQ(stars.currentLevel, c.shown);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(stars.stars[i]->gameObject().activeSelf(), i < c.shown) << "star " << i;
      // The sprite is checked only on visible stars, so what a hidden star carries is left open.
      if (i < c.shown) {
        EXPECT_EQ(stars.stars[i]->sprite, c.sprite);
      }
    }
  }
}

class HudInScene : public testing_support::ServicesTest {
 protected:
  void Start(int level = 1) {
    if (level > 1) game::Saver::Save(game::LevelSave{game::MapType::Green, false, level, level}, "Level");
    MakeServices();
    game::AdsManager::Instance().CancelAllAds(true, true);
    LoadGameScene();
    Advance(2.1);
  }
};

// The wallet is saved before the start to show that a counter picks up the loaded amount. Later
// income goes to both kinds of counter: 1234 + 300 = 1534 in total, and "+300" for this level
// alone.
TEST_F(HudInScene, TotalCountersShowTheLoadedWalletAndPerLevelCountersTheLevelsEarnings) {
  game::Saver::Save(game::MoneyAndGems{1234, 56}, "MoneyAndGems");
  Start();
  auto text = [](const char* counter) { return Named(counter)->GetComponentInChildren<engine::Text>()->text; };
  EXPECT_EQ(text("MoneyCounter"), "1234") << "whatever the start order of wallet and counter";
  EXPECT_EQ(text("GemCounter"), "56");
  game::MoneyWallet::Instance()->Add(300, game::MoneyType::Dollar);
  game::MoneyWallet::Instance()->Add(20, game::MoneyType::Gem);
  EXPECT_EQ(text("MoneyCounter"), "1534");
  EXPECT_EQ(text("LevelDollars"), "+300");
  EXPECT_EQ(text("LevelGems"), "+20");

  // The developer aids do nothing while the developer switch is off.
  Named("GemCounter")->GetComponent<engine::Button>()->onClick();
  // Still 56 + 20 = 76, so the press on the gem counter added nothing.
  EXPECT_EQ(game::MoneyWallet::Instance()->GemCount(), 76);
}

TEST_F(HudInScene, TheUpgradeWindowHidesAndThenRestoresExactlyTheStarsShownAndAttackHidesThemAll) {
  Start();
  // A unit is bought first so that the board has a squad with stars to look at.
  Named("BuyUnitButton")->GetComponent<engine::Button>()->onClick();
  Advance(0.1);
  auto* squad = engine::FindFirstObjectOfType<game::StarDisplay>();
  ASSERT_NE(squad, nullptr) << "the bought squad carries its stars";
  // Two of three stars, so that a restore which simply switched all of them on would be noticed.
  squad->SetStars(2, false);
  auto shown = [&] {
    int n = 0;
    for (auto& s : squad->stars) n += s->gameObject().activeSelf();
    return n;
  };
  // The crown rides on the player's own squad, the one that carries the vehicle.
  auto* crown = engine::FindFirstObjectOfType<game::PlayerStarDisplay>();
  ASSERT_NE(crown, nullptr);
  ASSERT_NE(game::PlayerController::Instance(), nullptr);
  // Makes sure the crown found is on the squad that carries the player's vehicle, as the vehicle
  // sits below it in the hierarchy.
  EXPECT_TRUE(game::PlayerController::Instance()->transform().IsChildOf(crown->transform()));
  auto crowned = [&] { return crown->crown->gameObject().activeSelf(); };
  EXPECT_TRUE(crowned());
  auto* state = game::GameStateManager::Instance();
  state->ChangeState(game::GameState::UpgradeMenu);
  EXPECT_EQ(shown(), 0);
  EXPECT_FALSE(crowned());
  // Leaving the upgrade window brings back exactly the two stars and the crown. Entering battle
  // then hides them all.
  state->ChangeState(game::GameState::PrepareToBattle);
  EXPECT_EQ(shown(), 2);
  EXPECT_TRUE(crowned());
  state->ChangeState(game::GameState::Battle);
  EXPECT_EQ(shown(), 0);
  EXPECT_FALSE(crowned());
}

TEST_F(HudInScene, TheLevelStripStartsAtTheLevelBeingPlayed) {
  Start(7);
  auto* bar = engine::FindFirstObjectOfType<game::LevelBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->level, 7);
  EXPECT_EQ(bar->texts[0]->text, "6");
  EXPECT_EQ(bar->barImages[1]->color, game::LevelBar::CURRENT);
}

}  // namespace
