#include "game/scenes/ProgressionUi.h"

#include "engine/core/Engine.h"
#include "engine/log/Format.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Content.h"
#include "game/progression/RewardOffers.h"
#include "game/progression/SkinShop.h"
#include "game/progression/TrofyRoad.h"
#include "game/ui/UiBuild.h"
#include "game/ui/HudCounters.h"
#include "game/vehicle/VehicleHud.h"
#include "game/ui/ScreenFlow.h"

namespace game::ui {

namespace {

// Raycasts are off because labels often sit on top of buttons or cards, where they would otherwise
// take the touch themselves.
engine::Text& Label(engine::GameObject& parent, const std::string& name, const Layout& at, const std::string& text) {
  auto& label = CreateChild(parent, name, at).AddComponent<engine::Text>();
  label.text = text;
  label.raycastTarget = false;
  return label;
}

// Raycasts are off here too, which matters most for the stretched trophy backdrop: it covers the
// whole window and must not catch its touches.
engine::Image& Picture(engine::GameObject& parent, const std::string& name, const Layout& at,
                       const std::string& sprite = {}) {
  auto& image = CreateChild(parent, name, at).AddComponent<engine::Image>();
  image.sprite = sprite;
  image.raycastTarget = false;
  return image;
}

// Adds the group to an object that already exists, so the same helper serves the crosshair, whole
// windows and cards. Callers that need to reveal the object later keep the returned reference.
engine::CanvasGroup& HiddenGroup(engine::GameObject& g) {
  auto& group = g.AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0);
  group.interactable = false;
  group.blocksRaycasts = false;
  return group;
}

// Counter names start with `prefix`, so each window's can be told apart.
void Counters(engine::GameObject& window, const std::string& prefix, engine::Vector2 dollarsAt, engine::Vector2 gemsAt,
              bool perLevel) {
  // `perLevel` picks both the object name and the display mode. With prefix "Upgrade" and false
  // the names are "UpgradeMoneyCounter" and "UpgradeGemCounter"; with an empty prefix and true
  // they are "LevelDollars" and "LevelGems".
  auto& dollars = CreateButton(window, prefix + (perLevel ? "LevelDollars" : "MoneyCounter"), Centered({300, 100}, dollarsAt), "");
  auto& money = dollars.gameObject().AddComponent<MoneyDisplay>();
  money.moneyText = dollars.GetComponentInChildren<engine::Text>();
  money.moneyPerLevel = perLevel;
  // The counter is itself a button, so the display component sits on the button's object and
  // points back to it.
  money.button = &dollars;
  auto& gems = CreateButton(window, prefix + (perLevel ? "LevelGems" : "GemCounter"), Centered({300, 100}, gemsAt), "");
  auto& gem = gems.gameObject().AddComponent<GemDisplay>();
  gem.gemText = gems.GetComponentInChildren<engine::Text>();
  gem.gemPerLevel = perLevel;
  gem.button = &gems;
}

}  // namespace

// ----------------------------------------------------------------- HUD

void BuildPreparationHud(engine::GameObject& prepare) {
  Counters(prepare, "", {-360, 880}, {-40, 880}, false);
  auto& strip = CreateChild(prepare, "LevelBar", Centered({700, 110}, {0, 760}));
  auto& bar = strip.AddComponent<LevelBar>();
  // The number of cells comes from the component's own levelCount, so the strip and the logic that
  // fills it cannot disagree.
  for (int i = 0; i < bar.levelCount; ++i) {
    // Cells are 120 wide and 140 apart, leaving gaps of 20. Cell 0 is centred at -280 and cell 4
    // at 280, so five cells are centred in the 700-wide strip; a higher count would need a new
    // start or step.
    const engine::Vector2 at{-280.0f + 140 * i, 0};
    // The image and the text of a cell share its position and its index, so barImages[i] and
    // texts[i] must be appended together.
    bar.barImages.emplace_back(&Picture(strip, engine::Format("Cell{0}", i), Centered({120, 90}, at)));
    bar.texts.emplace_back(&Label(strip, engine::Format("Level{0}", i), Centered({120, 90}, at), ""));
  }
}

void BuildUpgradeHud(engine::GameObject& upgrade) { Counters(upgrade, "Upgrade", {-360, 880}, {-40, 880}, false); }

void BuildBattleHud(engine::GameObject& game) {
  auto& cross = CreateChild(game, "Crosshair", Centered({120, 120}, {0, 200}));
  HiddenGroup(cross);
  cross.AddComponent<engine::Image>().raycastTarget = false;
  cross.AddComponent<Crosshair>();

  // Above the steering stick, so the open window takes the taps.
  for (const auto& type : engine::EnumValues<GoldVehicleType>()) {
    // This name serves as the prefix of the object names and also as the title on screen, so
    // renaming an enum value changes what the player reads.
    const std::string name = std::string("Gold") + std::string(type.name);
    auto& window = CreateChild(game, name + "Panel", Stretch());
    auto& panel = window.AddComponent<GoldVehiclePanel>();
    panel.goldVehicleType = type.value;
    // Each vehicle type gets its own full-screen window, all stacked in the same place. They have
    // to start hidden and without raycasts, or they would cover the battle and each other.
    panel.canvasGroup = &HiddenGroup(window);
    window.AddComponent<engine::Image>().color = engine::Color(0, 0, 0, 0.6f);
    Label(window, "Title", Centered({800, 120}, {0, 400}), name);
    panel.rewardButton = &CreateButton(window, name + "Get", Centered({520, 180}, {0, 0}), "Get");
    panel.cancelButton = &CreateButton(window, name + "Cancel", Centered({400, 140}, {0, -260}), "No thanks");
  }
}

void BuildCompleteOffers(engine::GameObject& complete, engine::Button& next) {
  Counters(complete, "", {-160, 560}, {160, 560}, true);
  auto& offer = CreateChild(complete, "RewardOffer", Centered({700, 400}, {0, -250}));
  auto& button = offer.AddComponent<RewardCountButton>();
  button.getButton = &CreateButton(offer, "GetRewardButton", Centered({520, 180}, {0, 40}), "");
  // The button's caption starts empty and is handed to the component as its description text,
  // separate from the amount label above it.
  button.descriptionText = button.getButton->GetComponentInChildren<engine::Text>();
  button.rewardText = &Label(offer, "RewardAmount", Centered({400, 80}, {0, 170}), "");
  // The next button belongs to the window and was made by the caller; the offer only keeps a
  // pointer to it.
  button.continueButton = &next;
  button.canIncreaseLevel = true;
}

void BuildBonusLevelOffer(engine::GameObject& panel) {
  Label(panel, "Title", Centered({800, 120}, {0, 400}), "Bonus level");
  auto& get = CreateButton(panel, "BonusLevelButton", Centered({520, 200}, {0, -200}), "Play");
  auto& offer = get.gameObject().AddComponent<BonusLevelButton>();
  offer.getButton = &get;
  auto& free = CreateChild(get.gameObject(), "Free", Stretch());
  free.AddComponent<engine::Text>().text = "FREE";
  // Both captions fill the same button, so both start inactive to keep "FREE" and "AD" from being
  // drawn over each other. The offer holds a pointer to each one.
  free.SetActive(false);
  auto& ad = CreateChild(get.gameObject(), "AD", Stretch());
  ad.AddComponent<engine::Text>().text = "AD";
  ad.SetActive(false);
  offer.freeState = &free;
  offer.adState = &ad;
}

// ----------------------------------------------------------- skin shop

UpgradePages BuildUpgradePages(engine::GameObject& upgrade) {
  auto& tabs = upgrade.AddComponent<TabManager>();
  auto& upgradePage = CreateChild(upgrade, "UpgradePage", Stretch());
  auto& upgradeGroup = upgradePage.AddComponent<engine::CanvasGroup>();
  auto& skinPage = CreateChild(upgrade, "SkinPage", Stretch());
  auto& skinGroup = HiddenGroup(skinPage);
  skinPage.AddComponent<engine::Image>().color = engine::Color(0.1f, 0.1f, 0.12f, 1);
  tabs.tabs = {&upgradeGroup, &skinGroup};
  const char* tabNames[] = {"UpgradeTabButton", "SkinTabButton"};
  for (int i = 0; i < 2; ++i) {
    auto& tab = CreateButton(upgrade, tabNames[i], Centered({300, 110}, {-170.0f + 340 * i, 700}), i ? "Skins" : "Upgrades");
    auto& tabButton = tab.gameObject().AddComponent<UITabButton>();
    tabButton.tabPage = i;
    tabs.tabButtons.emplace_back(&tabButton);
  }
  return {upgradePage, skinPage};
}

SkinPageManager& BuildSkinShop(engine::GameObject& skinPage, const GameContent& content) {
  const ProgressionContent& p = content.progression;
  auto& shop = skinPage.AddComponent<SkinPageManager>();
  shop.skinSOs = p.skins;
  const int pageCount = (static_cast<int>(p.skins.size()) + p.skinsPerPage - 1) / p.skinsPerPage;
  for (int page = 0; page < pageCount; ++page) {
    auto& cards = CreateChild(skinPage, engine::Format("SkinCards{0}", page), Centered({800, 800}, {0, 100}));
    auto& group = cards.AddComponent<engine::CanvasGroup>();
    if (page > 0) {
      group.SetAlpha(0);
      group.interactable = false;
      group.blocksRaycasts = false;
    }
    shop.pages.emplace_back(&group);
    for (int slot = 0; slot < p.skinsPerPage; ++slot) {
      const std::size_t id = static_cast<std::size_t>(page * p.skinsPerPage + slot);
      if (id >= p.skins.size()) break;
      const SkinSO& skin = p.skins[id];
      const engine::Vector2 at{slot % 2 ? 180.0f : -180.0f, -360.0f * static_cast<float>(slot / 2) + 180};
      auto& cardObject = CreateChild(cards, engine::Format("SkinCard{0}", id), Centered({320, 320}, at));
      auto& image = cardObject.AddComponent<engine::Image>();
      cardObject.AddComponent<engine::Button>();
      auto& card = cardObject.AddComponent<SkinItemButton>();
      card.skinSO = skin;
      card.buttonState = skin.authoredState;
      card.image = &image;
      card.lightFrame = &Picture(cardObject, "Frame", Stretch());
      card.buttonManager = &shop;
      for (const char* kind : {"GoldPanel", "AdPanel"}) {
        auto& panel = CreateChild(cardObject, kind, Centered({300, 90}, {0, -110}));
        const bool own = (skin.skinBuyVariants == SkinBuyVariants::ADS) == (std::string(kind) == "AdPanel");
        auto& price = Label(panel, "Price", Stretch(), "");
        if (own) card.priseText = &price;
        panel.SetActive(false);
        (std::string(kind) == "AdPanel" ? card.adPanel : card.goldPanel) = &panel;
      }
      shop.skinButtons.emplace_back(&card);
    }
  }
  shop.prevPageButton = &CreateButton(skinPage, "SkinPrevPage", Centered({140, 140}, {-460, 100}), "<");
  shop.nextPageButton = &CreateButton(skinPage, "SkinNextPage", Centered({140, 140}, {460, 100}), ">");

  auto& shopButton = CreateButton(skinPage, "SkinShopButton", Centered({520, 180}, {0, -500}), "");
  auto& buy = shopButton.gameObject().AddComponent<SkinShopButton>();
  for (const char* look : {"BuyForDollars", "BuyWithVideo", "Select", "Selected"}) {
    auto& state = CreateChild(shopButton.gameObject(), look, Stretch());
    state.AddComponent<engine::Text>().text = look;
    state.SetActive(false);
    buy.buttonStates.emplace_back(&state);
  }
  buy.priseText = &Label(shopButton.gameObject(), "Price", Centered({300, 60}, {0, -60}), "");
  if (!shop.skinButtons.empty()) buy.currentItem = shop.skinButtons.front();
  shop.shopButton = &buy;
  return shop;
}

// --------------------------------------------------------- trophy road

void RegisterProgressionTemplates() {
  // Each factory returns a new root owned by the caller. The component is wired to that root's own
  // children, so every instance has its own icon and text.
  engine::Templates::Register("UnitTrofyPanel", [] {
    auto root = CreateDetached("UnitTrofyPanel", Centered({90, 90}));
    root->AddComponent<engine::Image>().sprite = "trofy_unit";
    root->AddComponent<UnitTrofyPanel>();
    return root;
  });
  engine::Templates::Register("GemTrofyPanel", [] {
    auto root = CreateDetached("GemTrofyPanel", Centered({90, 90}));
    root->AddComponent<engine::Image>().sprite = "trofy_gem";
    auto& panel = root->AddComponent<GemTrofyPanel>();
    panel.text = &Label(*root, "Amount", Centered({140, 50}, {0, -60}), "");
    return root;
  });
  engine::Templates::Register("SkinTrofyPanel", [] {
    auto root = CreateDetached("SkinTrofyPanel", Centered({90, 90}));
    auto& panel = root->AddComponent<SkinTrofyPanel>();
    // The icon is the root's own Image and gets no sprite here, unlike the unit and gem panels
    // whose pictures are fixed.
    panel.skinIcon = &root->AddComponent<engine::Image>();
    return root;
  });
}

TrofyRoad& BuildTrofyRoad(engine::GameObject& prepare, const GameContent& content,
                          const std::vector<engine::Button*>& mainButtons) {
  const ProgressionContent& p = content.progression;
  auto& dark = Picture(prepare, "TrofyBackground", Stretch());
  // The backdrop starts fully transparent. The road keeps a pointer to it as bgImage, so its
  // colour can be changed from there.
  dark.color = engine::Color::BLACK.WithAlpha(0);

  auto& strip = CreateChild(prepare, "TrofyRoad", Centered({1080, 200}, {0, 560}));
  // The strip overlaps the window, so its group lets touches through to what lies beneath.
  strip.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
  auto& road = strip.AddComponent<TrofyRoad>();
  road.economicSO = content.economy;
  road.bgImage = &dark;
  road.rewardPlace = &Picture(strip, "RewardPlace", Centered({200, 200}, {-270, 0}), "trofy_reward_place");
  // Null entries are dropped, so callers may pass buttons that were not created and the road never
  // has to test for them.
  for (auto* b : mainButtons)
    if (b) road.mainButtons.emplace_back(b);
  // Counting starts at 1, so the sprite for the unit type with value t is at unitSprites[t - 1];
  // the first type is at index 0.
  for (int t = 1; t <= TrofyRoad::BUYABLE_UNIT_COUNT; ++t)
    road.unitSprites.push_back(engine::Format("icon_{0}_1", static_cast<UnitType>(t)));
  for (std::size_t i = 0; i < p.trofyPoints.size(); ++i) {
    // Points are 180 apart starting at x = -270, which is also where RewardPlace sits, so the
    // first point begins on the reward place.
    auto& pointObject =
        CreateChild(strip, engine::Format("TrofyPoint{0}", i), Centered({160, 160}, {-270.0f + 180 * static_cast<float>(i), 0}));
    Label(pointObject, "Level", Centered({160, 50}, {0, 70}), "");  // first label: the level number
    auto& point = pointObject.AddComponent<TrofyPoint>();
    point.duration = p.trofyPoints[i].duration;
    point.skinRewardIndex = p.trofyPoints[i].skinRewardIndex;
    point.icon = &Picture(pointObject, "Marker", Centered({60, 60}, {0, -50}), "trofy_point");
    // An empty object at the centre of the point; only its transform is used, as the place where a
    // reward appears.
    point.spawnTransform = CreateChild(pointObject, "RewardSpawn", Centered({10, 10}, {0, 0})).GetComponent<engine::RectTransform>();
    road.trofyPoints.emplace_back(&point);
  }

  // The cards cover the preparation window while they are shown.
  auto card = [](auto& component, const char* buttonName) -> engine::Button& {
    auto& g = component.gameObject();
    // The steps shared by the three cards: hide the object, give it a backdrop, then wire the text
    // and button into whichever card component was passed. It works for any component with `text`
    // and `button` members.
    HiddenGroup(g);
    // The object's type depends on the lambda's generic parameter, so the `template` keyword is
    // required for this call to parse.
    g.template AddComponent<engine::Image>().color = engine::Color(0.1f, 0.1f, 0.1f, 0.95f);
    component.text = &Label(g, "Text", Centered({600, 100}, {0, -40}), "");
    auto& b = CreateButton(g, buttonName, Centered({440, 160}, {0, -300}), "Get");
    component.button = &b;
    return b;
  };
  auto& gemObject = CreateChild(prepare, "GemTrofyCard", Centered({760, 1000}, {0, 0}));
  auto& gemCard = gemObject.AddComponent<GemTrofyCard>();
  road.gemRewardCard = &gemCard;
  road.getGemButton = &card(gemCard, "GemCardButton");
  Picture(gemObject, "Gem", Centered({300, 300}, {0, 200}), "trofy_gem");

  auto& unitObject = CreateChild(prepare, "UnitTrofyCard", Centered({760, 1000}, {0, 0}));
  auto& unitCard = unitObject.AddComponent<UnitTrofyCard>();
  road.unitRewardCard = &unitCard;
  road.unitGemButton = &card(unitCard, "UnitCardButton");
  unitCard.unitIcon = &Picture(unitObject, "UnitIcon", Centered({300, 300}, {0, 200}));

  auto& skinObject = CreateChild(prepare, "SkinTrofyCard", Centered({760, 1000}, {0, 0}));
  auto& skinCard = skinObject.AddComponent<SkinTrofyCard>();
  road.skinRewardCard = &skinCard;
  // The returned button is not stored in the road, unlike the gem and unit ones; the skin card's
  // own `button` field is the only link to it made here.
  card(skinCard, "SkinCardButton");
  skinCard.skinImage = &Picture(skinObject, "SkinImage", Centered({300, 300}, {0, 200}));
  return road;
}

// ---------------------------------------------------------- the board

void AddSquadStars(engine::GameObject& squad) {
  // Three stars float above the squad at local x -0.4, 0 and 0.4. They start inactive with the
  // display's standard sprite, and the display holds them from left to right.
  auto& holder = squad.CreateChild("Stars");
  holder.transform().SetLocalPosition({0, 2.2f, 0});
  auto& stars = holder.AddComponent<StarDisplay>();
  for (int i = 0; i < 3; ++i) {
    auto& star = holder.CreateChild(engine::Format("Star{0}", i));
    star.transform().SetLocalPosition({-0.4f + 0.4f * static_cast<float>(i), 0, 0});
    auto& image = star.AddComponent<engine::Image>();
    image.sprite = stars.standardStar;
    image.raycastTarget = false;
    star.SetActive(false);
    stars.stars.emplace_back(&image);
  }
}

void AddPlayerCrown(engine::GameObject& squad) {
  auto& crown = squad.CreateChild("Crown");
  // At 2.6 the crown sits 0.4 above the row of squad stars at 2.2, so the two do not overlap when
  // a squad has both.
  crown.transform().SetLocalPosition({0, 2.6f, 0});
  auto& image = crown.AddComponent<engine::Image>();
  image.sprite = "crown";
  image.raycastTarget = false;
  // The display goes on the squad itself, not on the crown object, which it only points to.
  squad.AddComponent<PlayerStarDisplay>().crown = &image;
}

// `radius` is doubled because the scale sets the full width: a radius of 5 gives a scale of 10 on
// x and z. The small height keeps the flat ring from coinciding with the ground, where the two
// surfaces would flicker.
void AddAttackRing(engine::GameObject& vehicle, float radius) {
  auto& ring = vehicle.CreateChild("AttackRadius");
  ring.transform().SetLocalPosition({0, 0.05f, 0});
  ring.transform().SetLocalScale({2 * radius, 1, 2 * radius});
  ring.AddComponent<engine::MeshFilter>().mesh = engine::Mesh("AttackRing");
  auto& renderer = ring.AddComponent<engine::MeshRenderer>();
  renderer.SetMaterial(engine::Material("AttackRing"));
  // The renderer is switched off rather than the object, so the ring stays active but undrawn
  // until its component enables it.
  renderer.SetEnabled(false);
  ring.AddComponent<AttackRadius>().meshRenderer = &renderer;
}

}  // namespace game::ui
