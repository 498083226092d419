#include "game/progression/SkinShop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/SkinnedMeshRenderer.h"
#include "support/TempDataFolder.h"
#include "game/core/MoneyAndGems.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "game/core/WindowsManager.h"
#include "game/vehicle/GoldVehicleManager.h"
#include "game/vehicle/PlayerTierManager.h"
#include "support/SceneFind.h"
#include "support/ServicesFixture.h"

namespace {

using game::ShopButtonState;
using game::SkinItemButton;
using game::SkinPageManager;
using game::SkinShopButton;

constexpr ShopButtonState ON_SALE = ShopButtonState::OnSale;
constexpr ShopButtonState PURCHASED = ShopButtonState::Purchased;
constexpr ShopButtonState SELECTED = ShopButtonState::Selected;

// Four skins on two pages: 0 selected at first, 1 and 3 for dollars, 2 for a video.
class SkinShop : public testing_support::ServicesTest {
 protected:
  // Changes the catalogue in the constructor, so it is in place before SetUp creates the services
  // and before a scene reads it. Prices and states are fixed here, which keeps the tests
  // independent of the shipped skins.
  SkinShop() : saved(content()) {
    game::GameContent c = saved;
    auto& skins = c.progression.skins;
    skins.resize(4);
    skins[0].authoredState = SELECTED;
    skins[1].skinBuyVariants = game::SkinBuyVariants::Gold;
    skins[1].prise = 1500;
    skins[2].skinBuyVariants = game::SkinBuyVariants::ADS;
    skins[3].skinBuyVariants = game::SkinBuyVariants::Gold;
    skins[3].prise = 4000;
    for (int i = 1; i < 4; ++i) skins[i].authoredState = ON_SALE;
    c.progression.skinsPerPage = 2;
    game::Content::Set(std::move(c));
  }
  // Puts the original content back even after a failed test, so later tests do not see the
  // four-skin catalogue.
  ~SkinShop() override { game::Content::Set(saved); }

  void SetUp() override {
    game::Saver::Save(game::MoneyAndGems{5000, 0}, "MoneyAndGems");
    MakeServices();
  }
  void Load() {
    LoadGameScene();
    shop = SkinPageManager::Instance();
    // A vehicle body whose second material slot wears the skin.
    auto& body = Make("Body");
    auto& renderer = body.AddComponent<engine::MeshRenderer>();
    renderer.SetMaterials({engine::Material("Wheels"), engine::Material("Paint")});
    auto& slot = body.AddComponent<game::SkinMR>();
    slot.meshRenderer = &renderer;
    slot.materialID = 1;
    body.AddComponent<game::SkinManager>().skins.emplace_back(&slot);
    paint = &renderer;
    InjectAll();
    Frame();
  }
  SkinItemButton& Card(int i) { return *shop->skinButtons[i]; }
  SkinShopButton& Button() { return *shop->ShopButton(); }
  void Tap(int i) { Card(i).GetComponent<engine::Button>()->onClick(); }
  std::vector<ShopButtonState> States() {
    std::vector<ShopButtonState> out;
    for (auto& card : shop->skinButtons) out.push_back(card->ButtonState());
    return out;
  }
  std::string Worn() { return paint->materials()[1].name(); }
  std::string Read(const std::string& file) { return testing_support::ReadRaw(folder / file); }
  bool Exists(const std::string& file) { return std::filesystem::exists(folder / file); }
  int Dollars() { return game::MoneyWallet::Instance()->DollarCount(); }
  std::string Skin(int i) { return content().progression.skins[i].skinMaterial.name(); }

  game::GameContent saved;
  SkinPageManager* shop = nullptr;
  engine::Ref<engine::MeshRenderer> paint;
};

TEST_F(SkinShop, BuyingForDollarsSelectsSavesAndSurvivesAReload) {
  Load();
  EXPECT_EQ(States(), (std::vector{SELECTED, ON_SALE, ON_SALE, ON_SALE}));
  EXPECT_EQ(Worn(), Skin(0)) << "the selected skin is worn from the start";
  EXPECT_EQ(paint->materials()[0].name(), "Wheels");

  Tap(1);
  Button().OnClick();
  EXPECT_EQ(Dollars(), 3500);
  EXPECT_EQ(Worn(), Skin(1));
  EXPECT_EQ(States(), (std::vector{PURCHASED, SELECTED, ON_SALE, ON_SALE}));
  // In this file 0 is on sale, 1 purchased and 2 selected. It is written before the new card gets
  // its own mark, so card 1 is still 0 here. The ID in SkinSave.json is what makes it selected
  // after the reload.
  EXPECT_EQ(Read("SkinButtonSave.json"), R"({"Items":[1,0,0,0]})");
  EXPECT_EQ(Read("SkinSave.json"), R"({"ID":1})");
  EXPECT_TRUE(Button().buttonStates[3]->activeSelf()) << "the button shows the selected look";

  Load();
  EXPECT_EQ(States(), (std::vector{PURCHASED, SELECTED, ON_SALE, ON_SALE}));
  EXPECT_EQ(Worn(), Skin(1));

  // Selecting the selected card again rewrites both files, now with its own mark.
  Tap(1);
  Button().OnClick();
  EXPECT_EQ(States(), (std::vector{PURCHASED, SELECTED, ON_SALE, ON_SALE}));
  EXPECT_EQ(Read("SkinButtonSave.json"), R"({"Items":[1,2,0,0]})");
}

// Tapping a card changes what the vehicle wears but writes no file, so closing the window can
// return to the selected skin.
TEST_F(SkinShop, APreviewStoresNothingAndClosingTheUpgradeWindowPutsTheSelectedSkinBack) {
  Load();
  Tap(3);
  EXPECT_EQ(Worn(), Skin(3));
  // The shop button shows one look at a time: index 0 is the dollar price, 1 the video offer and 3
  // the selected card.
  EXPECT_TRUE(Button().buttonStates[0]->activeSelf());
  EXPECT_EQ(Button().priseText->text, "4000");
  game::WindowsManager::Instance()->closeUpgradeMenu->onClick();
  EXPECT_EQ(Worn(), Skin(0));
  EXPECT_FALSE(Exists("SkinButtonSave.json"));
  EXPECT_FALSE(Exists("SkinSave.json"));

  // Too few dollars: nothing changes.
  game::MoneyWallet::Instance()->Get(2000, game::MoneyType::Dollar);
  Tap(3);
  Button().OnClick();
  EXPECT_EQ(Dollars(), 3000);
  EXPECT_EQ(Card(3).ButtonState(), ON_SALE);
  EXPECT_FALSE(Exists("SkinSave.json"));
}

TEST_F(SkinShop, AVideoSkinIsBoughtOnlyByAWatchedVideoForTheCardTappedWhenItWasAsked) {
  Load();
  Tap(2);
  EXPECT_TRUE(Button().buttonStates[1]->activeSelf());
  Button().OnClick();  // no video loaded: refused
  EXPECT_EQ(Card(2).ButtonState(), ON_SALE);
  EXPECT_EQ(Dollars(), 5000);

  mediation->rewarded()->MakeReady();
  Button().OnClick();
  // The purchase belongs to the card that was current when the video was asked for. If the
  // callback read the current card instead, it would unlock skin 3 in place of skin 2.
  Tap(3);  // another card is tapped while the video plays
  mediation->FinishShow();
  Frame();
  EXPECT_EQ(States(), (std::vector{PURCHASED, ON_SALE, SELECTED, ON_SALE}));
  EXPECT_EQ(Read("SkinSave.json"), R"({"ID":2})");
  EXPECT_EQ(Dollars(), 5000) << "a video skin costs no dollars";

  // A video that ends after the shop is gone does nothing.
  mediation->rewarded()->MakeReady();
  Tap(3);
  // Skin 3 costs dollars in this catalogue, so the card is changed to a video skin to get a
  // request pending for it.
  Card(3).skinSO.skinBuyVariants = game::SkinBuyVariants::ADS;
  Button().OnClick();
  Load();
  mediation->FinishShow();
  Frame();
  EXPECT_EQ(Card(3).ButtonState(), ON_SALE);
  // The file still holds the earlier purchase, so the late answer neither unlocked nor selected
  // anything.
  EXPECT_EQ(Read("SkinSave.json"), R"({"ID":2})");
}

TEST_F(SkinShop, ADollarSkinSellsForExactlyItsPrice) {
  game::Saver::Save(game::MoneyAndGems{1500, 0}, "MoneyAndGems");
  Load();
  Tap(1);
  Button().OnClick();
  EXPECT_EQ(Dollars(), 0);
  EXPECT_EQ(Card(1).ButtonState(), SELECTED);
}

TEST_F(SkinShop, TheShopButtonShowsAVideoSkinsNewStateAsSoonAsTheVideoPays) {
  Load();
  mediation->rewarded()->MakeReady();
  Tap(2);
  Button().OnClick();
  mediation->FinishShow();
  Frame();
  ASSERT_EQ(Card(2).ButtonState(), SELECTED);
  for (int look = 0; look < 4; ++look) EXPECT_EQ(Button().buttonStates[look]->activeSelf(), look == 3) << look;

  // Another card tapped while the video played keeps the button on that card.
  mediation->rewarded()->MakeReady();
  Card(3).skinSO.skinBuyVariants = game::SkinBuyVariants::ADS;
  Tap(3);
  Button().OnClick();
  Tap(0);
  mediation->FinishShow();
  Frame();
  ASSERT_EQ(Card(3).ButtonState(), SELECTED);
  for (int look = 0; look < 4; ++look) EXPECT_EQ(Button().buttonStates[look]->activeSelf(), look == 2) << look;
}

TEST_F(SkinShop, PagesWrapBothWays) {
  Load();
  ASSERT_EQ(shop->pages.size(), 2u);
  // Gives the index of the fully opaque page, or -1 when neither is, so a page stuck halfway
  // through a fade fails the test.
  auto shown = [&] { return shop->pages[0]->alpha() == 1 ? 0 : shop->pages[1]->alpha() == 1 ? 1 : -1; };
  EXPECT_EQ(shown(), 0);
  // One step back from the first page goes to the last, and one step on from there returns to the
  // first.
  shop->prevPageButton->onClick();
  EXPECT_EQ(shown(), 1);
  shop->nextPageButton->onClick();
  EXPECT_EQ(shown(), 0);
  shop->nextPageButton->onClick();
  shop->nextPageButton->onClick();
  EXPECT_EQ(shown(), 0);
}

TEST_F(SkinShop, StoredRecordsOutsideTheCardsLoadSafely) {
  struct Case {
    const char* buttons;
    const char* skin;
    std::vector<ShopButtonState> states;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"Items":[1,1,1,1,1,1,1,1,1]})", R"({"ID":2})", {PURCHASED, PURCHASED, SELECTED, PURCHASED}, "extra ones"},
      {R"({"Items":[1,0]})", R"({"ID":99})", {PURCHASED, ON_SALE, ON_SALE, SELECTED}, "skin 99 does not exist"},
      {R"({"Items":[7,0,0,0]})", R"({"ID":-3})", {SELECTED, ON_SALE, ON_SALE, ON_SALE}, "SkinButtonSave"},
      {"{nope", "not json", {SELECTED, ON_SALE, ON_SALE, ON_SALE}, "SkinSave"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttons);
    testing_support::WriteRaw(folder / "SkinButtonSave.json", c.buttons);
    testing_support::WriteRaw(folder / "SkinSave.json", c.skin);
    Load();
    EXPECT_EQ(States(), c.states);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(&shop->SelectedSkin(), &shop->skinSOs[static_cast<std::size_t>(shop->CurrentSkinButton()->GetSkinSO().id)]);
  }
}

TEST_F(SkinShop, AllSkinsPurchasedOnceNoCardIsOnSale) {
  testing_support::WriteRaw(folder / "SkinButtonSave.json", R"({"Items":[2,1,0,1]})");
  Load();
  EXPECT_FALSE(shop->IsAllSkinPurchased());
  EXPECT_EQ(shop->SkinButtonToUnlock(), &Card(2));
  Card(2).TryPurchaseForce();
  EXPECT_TRUE(shop->IsAllSkinPurchased());
  EXPECT_EQ(shop->SkinButtonToUnlock(), nullptr);
  EXPECT_EQ(Worn(), Skin(2));
}

// The real vehicle: every tier body wears the selected skin on its painted
// parts and its tracks' guard slot, follows purchases and previews, and the
// gold bodies keep their own paint.
TEST_F(SkinShop, TheVehiclesTierBodiesWearTheSelectedSkin) {
  Load();
  Advance(0.7);  // the upgrade load builds the tier body
  auto* tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
  ASSERT_NE(tiers, nullptr);
  // Lists the material in the slot each skin component is responsible for, and leaves out the
  // other slots of the same renderer.
  auto worn = [](engine::GameObject* body) {
    std::vector<std::string> out;
    for (auto* slot : body->GetComponentsInChildren<game::SkinBase>(true)) {
      engine::Renderer* r = slot->GetComponent<engine::Renderer>();
      out.push_back(r->materials()[static_cast<std::size_t>(slot->materialID)].name());
    }
    return out;
  };
  auto wearsOnly = [&](engine::GameObject* body, const std::string& skin) {
    auto names = worn(body);
    // The size check is needed because all_of is true for an empty list, so a body without skin
    // slots would otherwise pass.
    return names.size() > 2 && std::all_of(names.begin(), names.end(), [&](const auto& n) { return n == skin; });
  };
  // Kept so that the same body can be checked again after the tier has changed.
  engine::GameObject* first = tiers->CurrentTier();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(wearsOnly(first, Skin(0)));
  auto* tracks = first->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  ASSERT_NE(tracks, nullptr);
  EXPECT_EQ(tracks->materials()[0].name(), "Tracks") << "only the guard slot takes the skin";

  Tap(3);  // a preview
  EXPECT_TRUE(wearsOnly(first, Skin(3)));
  Tap(1);
  Button().OnClick();
  EXPECT_TRUE(wearsOnly(first, Skin(1)));

  // A new tier's body wears it from its start; the old one still follows the shop.
  tiers->OnTierUpgraded(2);
  Frame();
  engine::GameObject* second = tiers->CurrentTier();
  // The upgrade must bring a new body, or the checks below would look at one object twice.
  ASSERT_NE(second, first);
  EXPECT_TRUE(wearsOnly(second, Skin(1)));
  Tap(0);
  Button().OnClick();
  EXPECT_TRUE(wearsOnly(second, Skin(0)));
  // The replaced body still exists and still receives changes, so it would show the right skin if
  // it were used again.
  EXPECT_TRUE(wearsOnly(first, Skin(0)));

  engine::FindFirstObjectOfType<game::GoldVehicleManager>()->TrySpawnGoldVehicle(game::GoldVehicleType::Mecha);
  Frame();
  engine::GameObject* gold = tiers->CurrentBody();
  // The gold body has no skin slots at all, which is why the preview below cannot reach it.
  EXPECT_TRUE(worn(gold).empty());
  Tap(3);
  EXPECT_NE(gold->GetComponentInChildren<engine::MeshRenderer>()->materials()[0].name(), Skin(3));
}

}  // namespace
