#include "game/scenes/GameScenes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/camera/Camera.h"
#include "engine/log/Format.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/DragManager.h"
#include "game/board/GroupManager.h"
#include "game/board/InputHandler.h"
#include "game/board/MainBuyButton.h"
#include "game/board/Shop.h"
#include "game/board/SlotManager.h"
#include "game/scenes/BattleTemplates.h"
#include "game/scenes/UnitTemplates.h"
#include "game/core/AudioManager.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/input/FloatingJoystick.h"
#include "game/progression/MergeHand.h"
#include "game/progression/TrofyRoad.h"
#include "game/progression/TutorialManager.h"
#include "game/progression/UISpawner.h"
#include "game/core/GameStateManager.h"
#include "game/core/PauseManager.h"
#include "game/core/WindowsManager.h"
#include "game/ui/GDPRManager.h"
#include "game/ui/ScreenFlow.h"
#include "game/ui/Settings.h"
#include "game/ui/UnitCardDisplay.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/scenes/ServicesInstaller.h"
#include "game/data/Content.h"
#include "game/progression/ADManager.h"
#include "game/progression/SkinShop.h"
#include "game/scenes/ProgressionUi.h"
#include "game/scenes/Templates.h"
#include "game/ui/UiBuild.h"
#include "game/services/AdsManager.h"
#include "game/services/LevelAnalytics.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaComp.h"
#include "game/services/AppsFlyerComp.h"
#include "game/services/FacebookManager.h"
#include "game/services/FirebaseComp.h"
#include "game/services/TermsAndPrivacyPolicyFlow.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/PopupShow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraHandler.h"
#include "game/vehicle/GoldVehicleManager.h"
#include "game/ui/HudBars.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/data/UnitTypes.h"
#include "game/data/VehicleContent.h"

namespace game {

namespace {

// The services live for the whole run; the loader moves on once ads are ready.
void BuildLoader(engine::Scene& scene, const ServicePlatforms& platforms) {
  const GameContent& content = Content::Get();
  auto& analytics = scene.CreateGameObject("AnalyticsManager");
  analytics.AddComponent<AppMetricaComp>(platforms.productAnalytics);
  analytics.AddComponent<AppsFlyerComp>(platforms.attribution);
  analytics.AddComponent<AnalyticsManager>();
  auto& ads = scene.CreateGameObject("AdsManager");
  AdsManager::AddTo(ads, platforms);
  ads.AddComponent<FirebaseComp>(platforms.secondAnalytics);
  scene.CreateGameObject("FacebookManager").AddComponent<FacebookManager>(platforms.social);
  scene.CreateGameObject("ADManager").AddComponent<ADManager>();
  scene.CreateGameObject("GameLoader").AddComponent<GameLoader>().cheatIsOn = content.developer.cheatIsOn;

  // The game's terms screen, shown until the player accepts once.
  auto& canvas = ui::CreateCanvas(scene, "TermsCanvas");
  canvas.AddComponent<UITermsPanelCanvas>();
  auto& screen = ui::CreateChild(canvas, "TermsScreen", ui::Stretch());
  auto& group = screen.AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0);
  group.interactable = false;
  group.blocksRaycasts = false;
  screen.AddComponent<engine::Image>();
  auto& terms = screen.AddComponent<GDPRManager>();
  terms.canvasGroup = &group;
  terms.privacyPolicyButton = &ui::CreateButton(screen, "PrivacyButton", ui::Centered({600, 120}, {0, 200}), "Privacy");
  terms.termsButton = &ui::CreateButton(screen, "TermsButton", ui::Centered({600, 120}, {0, 40}), "Terms");
  terms.acceptButton = &ui::CreateButton(screen, "AcceptButton", ui::Centered({600, 160}, {0, -300}), "Accept");
  terms.PRIVACY_POLICY = content.links.privacyPolicy;
  terms.TERMS_OF_SERVICE = content.links.termsOfService;
}

// Shared by the cells and the drag mask. Giving cells another layer without changing the mask
// would leave them out of it.
constexpr int SLOT_LAYER = 8;
constexpr const char* LAYOUT_HOLDER = "Layout";

engine::GameObject& BuildCamera(engine::Scene& scene, const BoardContent& b) {
  auto& g = scene.CreateGameObject("Main Camera");
  // The tag identifies this object as the main camera, so it has to stay on the object that holds
  // the Camera component.
  g.tag = engine::Camera::MAIN_CAMERA_TAG;
  auto& cam = g.AddComponent<engine::Camera>();
  cam.fieldOfView = b.fieldOfView;
  g.transform().SetPosition({b.cameraX, b.cameraY, b.cameraZ});
  // Only the pitch comes from the content; yaw and roll stay zero, so the view keeps facing along
  // the board's z axis.
  g.transform().SetRotation(engine::Euler(b.cameraPitch, 0, 0));
  return g;
}

// Builds one cell with its collider, surface, lock and merge effect, then hands these parts to the
// component S. BuildBoard uses it for Slot and DeleteSlot, so both need the members meshRenderer,
// lockedRenderer and mergeFx. The x and z values are a position on the board plane at height zero.
template <class S>
S& BuildCell(engine::GameObject& parent, const std::string& name, float x, float z, float size) {
  auto& cell = parent.CreateChild(name);
  cell.layer = SLOT_LAYER;
  cell.transform().SetPosition({x, 0, z});
  auto& box = cell.AddComponent<engine::BoxCollider>();
  // The box is 5% narrower than the cell, so cells spaced by their own size keep a gap between
  // colliders: at size 2 the box is 1.9 wide and leaves 0.1.
  box.size = {size * 0.95f, 0.2f, size * 0.95f};
  auto& surface = cell.AddComponent<engine::MeshRenderer>();
  surface.SetMaterial(engine::Material("SlotSurface"));
  auto& lock = cell.CreateChild("Lock").AddComponent<engine::MeshRenderer>();
  lock.SetMaterial(engine::Material("SlotLock"));
  auto& fx = cell.CreateChild("MergeFX").AddComponent<engine::ParticleSystem>();
  fx.playOnAwake = false;
  // The effect waits to be played and then repeats, so whoever starts it also has to stop it.
  fx.loop = true;
  auto& slot = cell.AddComponent<S>();
  slot.meshRenderer = &surface;
  slot.lockedRenderer = &lock;
  slot.mergeFx = &fx;
  return slot;
}

// The tutorial's pointing hand over a cell, hidden until the merge step.
void BuildHand(Slot& cell, const HandInfo& hand) {
  // The holder stays at the cell's origin and carries MergeHand, while the height offset is
  // applied to the model below it. Moving the holder therefore keeps the hand at its height.
  auto& holder = cell.gameObject().CreateChild("MergeHand");
  auto& model = holder.CreateChild("Hand");
  model.transform().SetLocalPosition({0, hand.height, 0});
  model.AddComponent<engine::MeshFilter>().mesh = engine::Mesh(hand.mesh);
  model.AddComponent<engine::MeshRenderer>().SetMaterial(engine::Material(hand.material));
  holder.AddComponent<MergeHand>();
}

// The merge board: its cells in board order, the delete cell, and the managers that buy and drag.
void BuildBoard(engine::Scene& scene, const BoardContent& b) {
  auto& root = scene.CreateGameObject("Board");
  auto& board = root.AddComponent<SlotManager>();
  board.saveKey = b.saveKey;
  engine::ObjectPool::CreatePool(b.spawnFx.pool, SPAWN_FX_TEMPLATE, b.spawnFx.prewarm);
  board.spawnFxPool = b.spawnFx.pool;
  for (std::size_t i = 0; i < b.cells.size(); ++i) {
    const CellInfo& c = b.cells[i];
    board.unitSlots.emplace_back(&BuildCell<Slot>(root, engine::Format("Cell{0}", i), c.x, c.z, b.cellSize));
    BuildHand(*board.unitSlots.back(), Content::Get().tutorial.hand);
    board.slotStats.push_back({c.state, c.state == SlotState::Busy ? c.unitType : UnitType::Null,
                               c.state == SlotState::Busy ? c.unitLevel : 0});
  }
  BuildCell<DeleteSlot>(root, "DeleteCell", b.deleteX, b.deleteZ, b.cellSize);

  auto& groups = scene.CreateGameObject("GroupManager").AddComponent<GroupManager>();
  groups.limiter.maxRepeatCount = b.maxRepeatCount;
  scene.CreateGameObject("DragManager").AddComponent<DragManager>().layerMask = 1 << SLOT_LAYER;
}

// Returns the buy component and passes the price text back through priceText, so the caller gets
// both parts to link to its shop.
MainBuyButton& BuildBuyButton(engine::GameObject& page, const std::string& name, engine::Vector2 at,
                              const std::string& label, engine::Ref<engine::Text>& priceText) {
  auto& button = ui::CreateButton(page, name, ui::Centered({360, 200}, at), label);
  auto& buy = button.gameObject().AddComponent<MainBuyButton>();
  auto& dollars = ui::CreateChild(button.gameObject(), "DollarLook", ui::Stretch());
  priceText = &dollars.AddComponent<engine::Text>();
  // Keeps the text out of hit testing, so a press on the price reaches the button below it.
  priceText->raycastTarget = false;
  auto& video = ui::CreateChild(button.gameObject(), "VideoLook", ui::Stretch());
  video.AddComponent<engine::Text>().text = "AD";
  // The order is the index of each look: 0 is the price, 1 the video.
  buy.states = {&dollars, &video};
  return buy;
}

// One window per WindowType, in its order.
WindowsManager& BuildWindows(engine::GameObject& canvas) {
  const GameContent& content = Content::Get();
  auto& holder = ui::CreateChild(canvas, "Windows", ui::Stretch());
  auto& windows = holder.AddComponent<WindowsManager>();
  std::vector<engine::GameObject*> page;
  for (const auto& type : engine::EnumValues<WindowType>()) {
    auto& group = ui::CreateWindow(holder, std::string(type.name) + "Window");
    windows.windows.emplace_back(&group);
    page.push_back(&group.gameObject());
  }
  auto& prepare = *page[static_cast<int>(WindowType::PrepareToBattle)];
  windows.openUpgradeMenu = &ui::CreateButton(prepare, "UpgradeButton", ui::Centered({220, 220}, {-380, -700}), "Upgrade");
  auto& upgrade = *page[static_cast<int>(WindowType::Upgrade)];
  ui::BuildPreparationHud(prepare);
  // Each tab page holds its own content; Close and the counters come after, above both.
  ui::UpgradePages pages = ui::BuildUpgradePages(upgrade);
  BuildUpgradeWindow(pages.upgrade, content);
  ui::BuildSkinShop(pages.skins, content);
  windows.closeUpgradeMenu = &ui::CreateButton(upgrade, "CloseButton", ui::Centered({160, 160}, {420, 820}), "Close");
  ui::BuildUpgradeHud(upgrade);

  // The steering stick covers the lower half of the battle screen.
  auto& gamePage = *page[static_cast<int>(WindowType::Game)];
  auto& area = ui::CreateChild(gamePage, "Joystick", {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  area.AddComponent<engine::Image>().color = engine::Color::CLEAR;
  auto& stick = area.AddComponent<FloatingJoystick>();
  auto& base = ui::CreateChild(area, "Background", ui::Centered({256, 256}));
  base.AddComponent<engine::Image>();
  auto& knob = ui::CreateChild(base, "Handle", ui::Centered({128, 128}));
  knob.AddComponent<engine::Image>();
  stick.background = base.GetComponent<engine::RectTransform>();
  stick.handle = knob.GetComponent<engine::RectTransform>();
  ui::BuildBattleHud(gamePage);

  auto& shop = holder.AddComponent<Shop>();
  shop.economicSO = content.economy;
  shop.unitButton = &BuildBuyButton(prepare, "BuyUnitButton", {-200, -520}, "Unit", shop.unitPriseText);
  shop.cellButton = &BuildBuyButton(prepare, "BuyCellButton", {200, -520}, "Cell", shop.slotPriseText);

  auto& attack = ui::CreateButton(prepare, "AttackButton", ui::Centered({520, 200}, {0, -760}), "Attack");
  attack.gameObject().AddComponent<AttackButton>();

  auto& completePage = *page[static_cast<int>(WindowType::Complete)];
  auto& complete = completePage.AddComponent<CompleteDisplay>();
  auto& fill = ui::CreateChild(completePage, "Fill", ui::Centered({700, 60}, {0, 200}));
  complete.fillImage = &fill.AddComponent<engine::Image>();
  complete.fillImage->raycastTarget = false;
  auto& controls = ui::CreateChild(completePage, "NextControls", ui::Stretch());
  complete.nextButton = &controls.AddComponent<engine::CanvasGroup>();
  auto& next = ui::CreateButton(controls, "NextLevelButton", ui::Centered({520, 200}, {0, -600}), "Next");
  next.gameObject().AddComponent<NextLevelButton>().canShowBonusPanel = true;
  ui::BuildCompleteOffers(completePage, next);
  ui::BuildBonusLevelOffer(*page[static_cast<int>(WindowType::BonusLevelPanel)]);

  auto& bonusVictory = *page[static_cast<int>(WindowType::BonusLevelVictory)];
  ui::CreateButton(bonusVictory, "NextLevelButton", ui::Centered({520, 200}, {0, -600}), "Next")
      .gameObject()
      .AddComponent<NextLevelButton>();

  auto& failPage = *page[static_cast<int>(WindowType::Fail)];
  auto& failDisplay = failPage.AddComponent<FailDisplay>();
  failDisplay.completeDisplay = &complete;
  ui::CreateButton(failPage, "RestartButton", ui::Centered({520, 200}, {0, -600}), "Restart").gameObject().AddComponent<RestartGame>();

  auto& cardPage = *page[static_cast<int>(WindowType::UnitCard)];
  auto& card = cardPage.AddComponent<UnitCardDisplay>();
  for (UnitType type : unit_types::All()) {
    UnitIcons icons;
    for (int level = 1; level <= 4; ++level) icons.sprites.push_back(engine::Format("icon_{0}_{1}", type, level));
    card.unitIcons.push_back(std::move(icons));
  }
  auto& icon = ui::CreateChild(cardPage, "UnitIcon", ui::Centered({400, 400}, {0, 300}));
  card.unitIcon = &icon.AddComponent<engine::Image>();
  for (int i = 0; i < 3; ++i) {
    auto& star = ui::CreateChild(cardPage, engine::Format("Star{0}", i), ui::Centered({90, 90}, {-110.0f + 110 * i, 40}));
    card.stars.emplace_back(&star.AddComponent<engine::Image>());
  }
  card.unitNameText = &ui::CreateChild(cardPage, "UnitName", ui::Centered({600, 100}, {0, 560})).AddComponent<engine::Text>();
  card.healthText = &ui::CreateChild(cardPage, "Health", ui::Centered({300, 80}, {-160, -80})).AddComponent<engine::Text>();
  card.damageText = &ui::CreateChild(cardPage, "Damage", ui::Centered({300, 80}, {160, -80})).AddComponent<engine::Text>();
  card.getButton = &ui::CreateButton(cardPage, "GetUnitButton", ui::Centered({480, 180}, {0, -500}), "Get");

  auto& ratePage = *page[static_cast<int>(WindowType::RateUs)];
  auto& rate = ratePage.AddComponent<RateUsPanel>();
  rate.exitButton = &ui::CreateButton(ratePage, "RateExitButton", ui::Centered({160, 160}, {420, 820}), "X");
  rate.notVeryButton = &ui::CreateButton(ratePage, "RateNotVeryButton", ui::Centered({400, 160}, {-220, -300}), "Not very");
  rate.excellentButton = &ui::CreateButton(ratePage, "RateExcellentButton", ui::Centered({400, 160}, {220, -300}), "Excellent");
  rate.GAME_URL = content.links.store;

  auto& confetti = holder.CreateChild("ConfettiFX").AddComponent<engine::ParticleSystem>();
  confetti.playOnAwake = false;
  confetti.loop = false;
  confetti.duration = 2;
  windows.confettiFX = &confetti;

  auto& settingsPage = *page[static_cast<int>(WindowType::Settings)];
  auto& settings = settingsPage.AddComponent<Settings>();
  settings.openButton = &ui::CreateButton(prepare, "SettingsButton", ui::Centered({140, 140}, {440, 860}), "Settings");
  settings.soundButton = &ui::CreateButton(settingsPage, "SoundButton", ui::Centered({400, 140}, {0, 100}), "Sound");
  settings.soundIcon = settings.soundButton->GetComponent<engine::Image>();
  settings.privacyPolicyButton =
      &ui::CreateButton(settingsPage, "PrivacyButton", ui::Centered({400, 120}, {0, -80}), "Privacy");
  settings.exitButton = &ui::CreateButton(settingsPage, "ExitButton", ui::Centered({160, 160}, {420, 820}), "Close");
  settings.privacyLink = content.links.settingsPrivacy;
  // Shown only where the consent platform requires a privacy-options entry.
  ui::CreateButton(settingsPage, "PrivacyOptionsButton", ui::Centered({400, 120}, {0, -240}), "Privacy options")
      .gameObject()
      .AddComponent<UIUMPSettingsButton>();

  auto& gdprPage = *page[static_cast<int>(WindowType::GDPR)];
  auto& panel = gdprPage.AddComponent<GDPRPanel>();
  panel.privacyPolicyButton = &ui::CreateButton(gdprPage, "PrivacyButton", ui::Centered({600, 120}, {0, 200}), "Privacy");
  panel.termsOfServiceButton = &ui::CreateButton(gdprPage, "TermsButton", ui::Centered({600, 120}, {0, 40}), "Terms");
  panel.acceptButton = &ui::CreateButton(gdprPage, "AcceptButton", ui::Centered({600, 160}, {0, -300}), "Accept");
  panel.PRIVACY_POLICY = content.links.privacyPolicy;
  panel.TERMS_OF_SERVICE = content.links.termsOfService;

  // Last on the preparation window, so its cards cover the rest.
  ui::BuildTrofyRoad(prepare, content,
                     {attack.GetComponent<engine::Button>(), shop.unitButton->GetComponent<engine::Button>(),
                      shop.cellButton->GetComponent<engine::Button>(), windows.openUpgradeMenu.get(),
                      settings.openButton.get()});
  return windows;
}

// Returns where the scene's UI layout goes.
engine::GameObject& BuildUi(engine::Scene& scene) {
  auto& canvas = ui::CreateCanvas(scene, "UI");
  canvas.AddComponent<UITermsPanelCanvas>();
  auto& input = canvas.AddComponent<InputHandler>();
  BuildWindows(canvas);
  input.joystick = canvas.GetComponentInChildren<Joystick>(true);
  // The tutorial puts the scene's UI layout here, over the windows.
  auto& layout = ui::CreateChild(canvas, LAYOUT_HOLDER, ui::Stretch());

  // The boss's health, hidden until a boss shows it.
  auto& bossBar = ui::CreateChild(canvas, "BossBar", ui::Centered({800, 80}, {0, 760}));
  bossBar.AddComponent<engine::CanvasGroup>();
  ui::CreateChild(bossBar, "Slider", ui::Stretch()).AddComponent<engine::Slider>();
  auto& boss = bossBar.AddComponent<BossBar>();
  boss.healthText = &ui::CreateChild(bossBar, "Health", ui::Centered({200, 60}, {0, 0})).AddComponent<engine::Text>();

  auto& popups = ui::CreateChild(canvas, "Popups", ui::Stretch());
  popups.AddComponent<PopupShow>().InfoPanelRef = ui::TOAST_TEMPLATE;
  popups.AddComponent<ADManagerToasts>();

  // The curtain is last, so it covers everything while it is closed.
  auto& curtain = ui::CreateChild(canvas, "LoadScreen", ui::Stretch());
  curtain.AddComponent<engine::CanvasGroup>();
  curtain.AddComponent<engine::Image>().color = engine::Color::BLACK;
  curtain.AddComponent<LoadScreen>();
  return layout;
}

// Creation order matters: the level manager creates the level template in its
// creation step, before anything that reads the level type.
void BuildGame(engine::Scene& scene) {
  const GameContent& content = Content::Get();

  auto& levelParent = scene.CreateGameObject("Levels");
  levelParent.AddComponent<LevelParent>();

  auto& units = scene.CreateGameObject("UnitManager").AddComponent<UnitManager>();
  units.units = content.units.UnitTemplateNames();
  units.groups = content.units.SquadTemplateNames();

  auto& levelManager = scene.CreateGameObject("LevelManager").AddComponent<LevelManager>();
  levelManager.levelParent = &levelParent.transform();
  levelManager.levels = content.levels;
  levelManager.bonusLevels = content.bonusLevels;

  auto& state = scene.CreateGameObject("GameStateManager").AddComponent<GameStateManager>();
  state.economicSO = content.economy;
  state.gameObject().AddComponent<LevelAnalytics>();

  // After the level manager: choosing the layout reads the level's type.
  auto& tutorialObject = scene.CreateGameObject("TutorialManager");
  auto& spawner = tutorialObject.AddComponent<UISpawner>();
  spawner.tutorUI = content.tutorial.tutorialLayout.templateName;
  spawner.bonusLevelUI = content.tutorial.bonusLevelLayout.templateName;
  spawner.standardUI = content.tutorial.standardLayout.templateName;
  auto& tutorial = tutorialObject.AddComponent<TutorialManager>();
  tutorial.uiSpawner = &spawner;
  tutorial.isTest = content.tutorial.isTest;
  tutorial.tutorialSave.currentStep = static_cast<int>(content.tutorial.startStep);

  auto& wallet = scene.CreateGameObject("MoneyWallet").AddComponent<MoneyWallet>();
  wallet.economicSO = content.economy;

  CreateFighterPools();
  CreateProjectilePools();
  SetUpRemainsLayer(content.vehicle ? content.vehicle->obstacleLayer : VehicleContent{}.obstacleLayer);
  engine::GameObject& mainCamera = BuildCamera(scene, content.board);
  BuildBoard(scene, content.board);
  CameraServices cameras = BuildCameras(scene, content, mainCamera);

  auto& pause = scene.CreateGameObject("PauseManager").AddComponent<PauseManager>();
  scene.CreateGameObject("AudioManager").AddComponent<AudioManager>();

  spawner.parent = &BuildUi(scene).transform();

  auto& installer = scene.CreateGameObject("ServicesInstaller").AddComponent<ServicesInstaller>();
  installer.stateManager = &state;
  installer.unitManager = &units;
  installer.moneyWallet = &wallet;
  installer.levelManager = &levelManager;
  installer.pauseManager = &pause;
  installer.goldVehicleManager = cameras.goldVehicleManager;
  installer.cameraHandler = cameras.cameraHandler;
  installer.projectileTarget = cameras.projectileTarget;
  installer.cameraTarget = cameras.cameraTarget;
  installer.tutorialManager = &tutorial;
  installer.InstallBindings(scene.container());
}

}  // namespace

// The platforms are moved into the loader's lambda, which owns them as long as its entry lives.
// BuildLoader receives them by const reference, so running it leaves them intact for another load
// of the scene. An initializer list copies its entries into the vector, so ServicePlatforms has to
// be copyable. The game scene's builder takes no platforms.
std::vector<engine::SceneEntry> BuildList(ServicePlatforms platforms) {
  return {{"Loader", [platforms = std::move(platforms)](engine::Scene& s) { BuildLoader(s, platforms); }},
          {"Game", BuildGame}};
}

}  // namespace game
