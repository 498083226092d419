#include "game/scenes/GameScenes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameLoader.h"
#include "game/core/GameStateManager.h"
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
  scene.CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>();
  scene.CreateGameObject("AdsManager").AddComponent<AdsManager>();
  scene.CreateGameObject("ADManager").AddComponent<ADManager>();
  scene.CreateGameObject("GameLoader").AddComponent<GameLoader>();
}

void BuildUi(engine::Scene& scene) {
  auto& canvas = ui::CreateCanvas(scene, "UI");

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

  BuildUi(scene);

  auto& installer = scene.CreateGameObject("ServicesInstaller").AddComponent<ServicesInstaller>();
  installer.stateManager = &state;
  installer.moneyWallet = &wallet;
  installer.levelManager = &levelManager;
  installer.InstallBindings(scene.container());
}

}  // namespace

std::vector<engine::SceneEntry> BuildList() { return {{"Loader", BuildLoader}, {"Game", BuildGame}}; }

}  // namespace game
