#include "game/scenes/GameScenes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/core/AudioManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PauseManager.h"
#include "game/core/WindowsManager.h"
#include "game/ui/GDPRManager.h"
#include "game/ui/Settings.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/core/ServicesInstaller.h"
#include "game/data/Content.h"
#include "game/progression/ADManager.h"
#include "game/scenes/UiBuild.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/PopupShow.h"

namespace game {

namespace {

// The services live for the whole run; the loader moves on once ads are ready.
void BuildLoader(engine::Scene& scene) {
  const GameContent& content = Content::Get();
  scene.CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>();
  scene.CreateGameObject("AdsManager").AddComponent<AdsManager>();
  scene.CreateGameObject("ADManager").AddComponent<ADManager>();
  scene.CreateGameObject("GameLoader").AddComponent<GameLoader>();

  // The game's terms screen, shown until the player accepts once.
  auto& canvas = ui::CreateCanvas(scene, "TermsCanvas");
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
  windows.closeUpgradeMenu = &ui::CreateButton(upgrade, "CloseButton", ui::Centered({160, 160}, {420, 820}), "Close");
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

  auto& gdprPage = *page[static_cast<int>(WindowType::GDPR)];
  auto& panel = gdprPage.AddComponent<GDPRPanel>();
  panel.privacyPolicyButton = &ui::CreateButton(gdprPage, "PrivacyButton", ui::Centered({600, 120}, {0, 200}), "Privacy");
  panel.termsOfServiceButton = &ui::CreateButton(gdprPage, "TermsButton", ui::Centered({600, 120}, {0, 40}), "Terms");
  panel.acceptButton = &ui::CreateButton(gdprPage, "AcceptButton", ui::Centered({600, 160}, {0, -300}), "Accept");
  panel.PRIVACY_POLICY = content.links.privacyPolicy;
  panel.TERMS_OF_SERVICE = content.links.termsOfService;
  return windows;
}

void BuildUi(engine::Scene& scene) {
  auto& canvas = ui::CreateCanvas(scene, "UI");
  BuildWindows(canvas);

  auto& popups = ui::CreateChild(canvas, "Popups", ui::Stretch());
  popups.AddComponent<PopupShow>().InfoPanelRef = ui::TOAST_TEMPLATE;

  // The curtain is last, so it covers everything while it is closed.
  auto& curtain = ui::CreateChild(canvas, "LoadScreen", ui::Stretch());
  curtain.AddComponent<engine::CanvasGroup>();
  curtain.AddComponent<engine::Image>().color = engine::Color::BLACK;
  curtain.AddComponent<LoadScreen>();
}

// Creation order matters: the level manager creates the level template in its
// creation step, before anything that reads the level type.
void BuildGame(engine::Scene& scene) {
  const GameContent& content = Content::Get();

  auto& levelParent = scene.CreateGameObject("Levels");
  levelParent.AddComponent<LevelParent>();

  auto& levelManager = scene.CreateGameObject("LevelManager").AddComponent<LevelManager>();
  levelManager.levelParent = &levelParent.transform();
  levelManager.levels = content.levels;
  levelManager.bonusLevels = content.bonusLevels;

  auto& state = scene.CreateGameObject("GameStateManager").AddComponent<GameStateManager>();
  state.economicSO = content.economy;

  auto& wallet = scene.CreateGameObject("MoneyWallet").AddComponent<MoneyWallet>();
  wallet.economicSO = content.economy;

  auto& pause = scene.CreateGameObject("PauseManager").AddComponent<PauseManager>();
  scene.CreateGameObject("AudioManager").AddComponent<AudioManager>();

  BuildUi(scene);

  auto& installer = scene.CreateGameObject("ServicesInstaller").AddComponent<ServicesInstaller>();
  installer.stateManager = &state;
  installer.moneyWallet = &wallet;
  installer.levelManager = &levelManager;
  installer.pauseManager = &pause;
  installer.InstallBindings(scene.container());
}

}  // namespace

std::vector<engine::SceneEntry> BuildList() { return {{"Loader", BuildLoader}, {"Game", BuildGame}}; }

}  // namespace game
