#include <gtest/gtest.h>

#include "game/data/Content.h"

#include <string>

#include "support/TempDataFolder.h"
#include "game/core/LevelSave.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "game/progression/SkinShop.h"
#include "game/progression/TrofyRoad.h"
#include "game/services/AdsManager.h"
#include "support/ServicesFixture.h"

namespace {

using game::TrofyRoad;
using game::TrofySave;
using game::TrofyType;
using game::UnitType;

TEST(GemReward, GrowsWithTheLevelRoundedToTensHalvesToEvenAndIsCapped) {
  // Only the first element names std::pair; the bare braces after it take their type from it, so
  // it has to stay spelled out.
  for (auto [level, gems] : {std::pair{1, 20}, {2, 70}, {3, 150}, {4, 260}, {5, 410}, {10, 1620}, {11, 1960},
                             {12, 2320}, {25, 10040}})
    EXPECT_EQ(TrofyRoad::GemRewardUncapped(level), gems) << "level " << level;
  engine::Engine eng;
  auto& road = eng.CreateGameObject("road").AddComponent<TrofyRoad>();
  // The cap lies between two neighbouring levels: level 11 gives 1960 and passes unchanged, level
  // 12 would give 2320 and is cut to 2000.
  road.economicSO.maxGemReward = 2000;
  EXPECT_EQ(road.GemReward(11), 1960);
  EXPECT_EQ(road.GemReward(12), 2000);
  EXPECT_GT(TrofyRoad::GemRewardUncapped(1000000), 0) << "no overflow for far levels";
}

class TrofyRoadSlide : public testing_support::ServicesTest {
 protected:
  void SetUp() override { MakeServices(); }
  // Stores the level before the scene is built, because the scene starts from that record. With
  // settle false the road is left one frame after loading, so a test can look at the points and
  // subscribe before the slide ends.
  void Load(int level, bool settle = true) {
    game::Saver::Save(game::LevelSave{game::MapType::Green, false, level, level}, "Level");
    LoadGameScene();
    // Fetched again on each load, since the road belongs to the scene just built.
    road = TrofyRoad::Instance();
    Frame();
    if (settle) Advance(2.5);  // the slide takes about 2.15 s
  }
  // Before a slide index 0 is the level left behind and index 1 the level being visited, so
  // visiting level 2 shows 1 to 6 and rests at 2 to 7.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (auto& p : road->trofyPoints) out.push_back(p->ShownLevel());
    return out;
  }
  /// Gems won since the start (the wallet starts with the economy's gems).
  int Gems() const { return game::MoneyWallet::Instance()->GemCount() - game::Content::Get().economy.gemCount; }
  // Reads the road's state in memory; a test that cares about the disk has to read the file as
  // well.
  TrofySave Record() const { return road->GetTrofySave(); }
  // Before the first Load there is no road to ask, so the key is spelled out here and must match
  // the scene's saveKey. The next Load picks the record up.
  void SaveRecord(TrofySave s) const { game::Saver::Save(s, road ? road->saveKey : std::string("TrofySave")); }

  TrofyRoad* road = nullptr;
};

TEST_F(TrofyRoadSlide, LevelOneShowsNoRoadAndDoesNotSlide) {
  Load(1);
  EXPECT_EQ(road->GetComponent<engine::CanvasGroup>()->alpha(), 0);
  EXPECT_EQ(Shown().front(), 1);
  EXPECT_FALSE(road->trofyPoints[0]->RewardIcon()->activeSelf());
  EXPECT_TRUE(road->trofyPoints[1]->RewardIcon()->activeSelf());
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(Record().trofyGettedOnLevel, 0);
}

// The highest level a record holds: the road's points and its reward are
// counted without overflow (the sanitizers stop the test otherwise).
TEST_F(TrofyRoadSlide, TheTopLevelShowsAndSlidesLikeAnyOther) {
  const int top = game::MAX_LEVEL;
  Load(top, false);
  EXPECT_EQ(Shown(), (std::vector<int>{top - 1, top, top + 1, top + 2, top + 3, top + 4}));
  Advance(2.5);
  EXPECT_EQ(Record().trofyGettedOnLevel, top);
  EXPECT_GE(Gems(), 0);
}

TEST_F(TrofyRoadSlide, TheFirstVisitOfALevelSlidesOncePaysGemsBeforeTheCardAndAReloadRestsOnIt) {
  Load(2, false);
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(road->trofyPoints[1]->GetTrofyType(), TrofyType::Gem);
  std::vector<bool> ended;
  road->TrofyRoadEnded.Subscribe(*road, [&](bool atRest) { ended.push_back(atRest); });
  Advance(1.0);
  EXPECT_TRUE(road->IsSliding());
  EXPECT_FALSE(road->mainButtons.front()->interactable) << "the screen's buttons wait for the road";
  Advance(1.5);
  EXPECT_FALSE(road->IsSliding());
  EXPECT_TRUE(road->mainButtons.front()->interactable);
  EXPECT_EQ(ended, (std::vector<bool>{false, true}));
  EXPECT_EQ(Gems(), 70) << "paid before any press on the card";
  EXPECT_TRUE(road->gemRewardCard->IsShown());
  EXPECT_EQ(road->gemRewardCard->text->text, "70");
  EXPECT_EQ(Record().trofyGettedOnLevel, 2);
  EXPECT_NE(testing_support::ReadRaw(folder / road->saveKey).find(R"("trofyGettedOnLevel":2)"), std::string::npos);
  road->getGemButton->onClick();
  EXPECT_FALSE(road->gemRewardCard->IsShown());
  EXPECT_EQ(Gems(), 70);

  Load(2);  // a restart of the level
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Gems(), 70);
  EXPECT_FALSE(road->gemRewardCard->IsShown());
}

TEST_F(TrofyRoadSlide, ASecondSlideAskedForWhileOneRunsDoesNotPayTwice) {
  Load(2, false);
  Advance(0.5);
  ASSERT_TRUE(road->IsSliding());
  auto& button = road->gameObject().CreateChild("OpenRoad");
  button.AddComponent<engine::Button>();
  button.AddComponent<game::OpenTrofyRoadButton>();  // slides the scene's road
  InjectAll();
  button.GetComponent<engine::Button>()->onClick();
  Advance(3);
  EXPECT_EQ(Gems(), 70);
  button.GetComponent<engine::Button>()->onClick();  // at rest: the road grants again, on purpose
  Advance(3);
  EXPECT_EQ(Gems(), 140);
}

TEST_F(TrofyRoadSlide, ASkinLevelGivesTheSkinAndItsCardOnlyShowsItSoAQuitWithTheCardUpKeepsIt) {
  Load(3, false);
  ASSERT_EQ(road->trofyPoints[1]->GetTrofyType(), TrofyType::Skin);
  auto* shop = game::SkinPageManager::Instance();
  const std::string granted = shop->SkinToUnlock()->skinSprite;
  engine::GameObject* icon = road->trofyPoints[1]->RewardIcon();
  ASSERT_NE(icon, nullptr);
  auto* panel = icon->GetComponent<game::SkinTrofyPanel>();
  ASSERT_NE(panel, nullptr);
  Advance(1.1);
  EXPECT_EQ(panel->skinIcon->sprite, granted) << "a second in, the point's icon shows the skin on sale";
  Advance(1.4);
  EXPECT_TRUE(road->skinRewardCard->IsShown());
  EXPECT_EQ(road->skinRewardCard->skinImage->sprite, granted) << "the card shows the skin just given";
  EXPECT_EQ(shop->skinButtons[1]->ButtonState(), game::ShopButtonState::Selected);
  EXPECT_EQ(shop->skinButtons[0]->ButtonState(), game::ShopButtonState::Purchased);
  EXPECT_EQ(Gems(), 0);

  // The player leaves with the card still up: the next start has the skin.
  Load(3);
  shop = game::SkinPageManager::Instance();
  EXPECT_FALSE(road->skinRewardCard->IsShown()) << "the level is granted: no second slide";
  EXPECT_EQ(shop->skinButtons[1]->ButtonState(), game::ShopButtonState::Selected);
  EXPECT_EQ(shop->skinButtons[2]->ButtonState(), game::ShopButtonState::OnSale);
  road->skinRewardCard->button->onClick();  // a press on the card gives nothing more
  EXPECT_EQ(shop->skinButtons[2]->ButtonState(), game::ShopButtonState::OnSale);
}

TEST_F(TrofyRoadSlide, WithEverySkinBoughtASkinLevelGrantsGems) {
  std::string all = R"({"Items":[2)";
  for (std::size_t i = 1; i < content().progression.skins.size(); ++i) all += ",1";
  testing_support::WriteRaw(folder / "SkinButtonSave.json", all + "]}");
  Load(3);
  EXPECT_EQ(road->trofyPoints[1]->GetTrofyType(), TrofyType::Gem);
  EXPECT_FALSE(road->skinRewardCard->IsShown());
  EXPECT_EQ(Gems(), 150);
}

TEST_F(TrofyRoadSlide, AMonsterLevelUnlocksTheNextUnitTypeUntilTheLastOne) {
  SaveRecord({UnitType::MachineGunner, UnitType::Rifleman, 0, 8, false});
  Load(9);
  EXPECT_EQ(road->trofyPoints[1]->GetTrofyType(), TrofyType::Unit);
  EXPECT_TRUE(road->unitRewardCard->IsShown());
  EXPECT_EQ(road->unitRewardCard->text->text, "RPGman");
  EXPECT_EQ(road->unitRewardCard->unitIcon->sprite, road->unitSprites[3]);
  EXPECT_EQ(Record(), (TrofySave{UnitType::RPGman, UnitType::RPGman, 0, 9, true}));
  EXPECT_EQ(Gems(), 0);

  // The last type: the point promised a unit, but a second slide finds none left and pays gems.
  SaveRecord({UnitType::Helicopter, UnitType::Helicopter, 0, 8, false});
  Load(9);
  EXPECT_EQ(Record().currentUnit, UnitType::Terminator);
  auto& button = road->gameObject().CreateChild("OpenRoad");
  button.AddComponent<engine::Button>();
  button.AddComponent<game::OpenTrofyRoadButton>().trofyRoad = road;
  button.GetComponent<engine::Button>()->onClick();
  Advance(2.5);
  EXPECT_EQ(Record().currentUnit, UnitType::Terminator);
  EXPECT_EQ(Gems(), road->GemReward(9));

  // Once every type is unlocked monster levels carry gems from the start.
  Load(9);
  SaveRecord({UnitType::Terminator, UnitType::Terminator, 0, 18, false});
  Load(19);
  EXPECT_EQ(road->trofyPoints[1]->GetTrofyType(), TrofyType::Gem);
}

}  // namespace
