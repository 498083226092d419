#pragma once
// A fresh data folder, a fresh engine on the virtual clock and the game's
// content and templates, for tests of game components.
#include <filesystem>

#include "engine/resources/Templates.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TempDataFolder.h"
#include "game/data/Content.h"
#include "game/progression/TutorialManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/Templates.h"
#include "support/EngineFixture.h"

namespace testing_support {

class GameTest : public EngineTest {
 protected:
  GameTest() : folder(testing_support::UniqueTempFolder()) {
    engine::DataFolder::Set(folder);
    // Game-scene tests start past the first-run tutorial, which would lock
    // buttons they press; the tutorial's own tests clear this.
    engine::Prefs::SetInt(game::TutorialManager::SAVE_KEY, static_cast<int>(game::TutorialStep::End));
    game::RegisterTemplates(content());
  }
  ~GameTest() override {
    engine::SetWriteInterruption(nullptr);
    eng.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  static const game::GameContent& content() { return game::Content::Get(); }
  /// A fresh engine with the game's content and templates, as a new run has.
  void RestartEngine() {
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    game::RegisterTemplates(content());
  }
  /// Loads the game scene the way the loader would.
  void LoadGameScene() {
    eng->SetBuildList(game::BuildList());
    eng->LoadScene(game::GAME_SCENE);
  }

  std::filesystem::path folder;
};

}  // namespace testing_support
