#pragma once
// A fresh data folder, a fresh engine on the virtual clock and the game's
// content and templates, for tests of game components.

#include "engine/resources/Templates.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Saver.h"
#include "game/data/Content.h"
#include "game/data/SlotStat.h"
#include "game/progression/TutorialManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/Templates.h"
#include "support/DataEngineFixture.h"

namespace testing_support {

class GameTest : public DataEngineTest {
 protected:
  GameTest() {
    // Game-scene tests start past the first-run tutorial, which would lock
    // buttons they press; the tutorial's own tests clear this.
    engine::Prefs::SetInt(game::TutorialManager::SAVE_KEY, static_cast<int>(game::TutorialStep::End));
    game::RegisterTemplates(content());
  }
  ~GameTest() override { engine::SetWriteInterruption(nullptr); }
  static const game::GameContent& content() { return game::Content::Get(); }
  /// A fresh engine with the game's content and templates, as a new run has.
  void RestartEngine() {
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    game::RegisterTemplates(content());
  }
  /// A board record with two level-1 riflemen in cells 0 and 1 beside the vehicle's squad.
  static void SaveTwoRiflemen() {
    std::vector<game::SlotStat> record;
    for (const auto& c : content().board.cells)
      record.push_back({c.state, c.state == game::SlotState::Busy ? c.unitType : game::UnitType::Null,
                        c.state == game::SlotState::Busy ? c.unitLevel : 0});
    record[0] = record[1] = {game::SlotState::Busy, game::UnitType::Rifleman, 1};
    game::Saver::SaveList(record, content().board.saveKey);
  }
  /// Loads the game scene the way the loader would.
  void LoadGameScene() {
    eng->SetBuildList(game::BuildList());
    eng->LoadScene(game::GAME_SCENE);
  }
};

}  // namespace testing_support
