#include "app/HeadlessRun.h"

#include "app/HeadlessPlayer.h"
#include "game/core/WindowsManager.h"
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/storage/DataFolder.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyWallet.h"
#include "game/data/Content.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/Templates.h"

namespace app {

namespace {
constexpr double FRAME_SECONDS = 1.0 / 60.0;

void PrintSummary(engine::Engine& eng) {
  std::printf("squadforge: %.2f s of game time, %ld frames, scene '%s'", eng.time(), eng.frameCount(),
              eng.activeScene().name().c_str());
  if (auto* levels = game::LevelManager::Instance())
    std::printf(", level %d", levels->GetLevel());
  if (auto* state = game::GameStateManager::Instance())
    std::printf(", state %s", std::string(engine::EnumName(state->CurrentState())).c_str());
  if (auto* windows = game::WindowsManager::Instance())
    std::printf(", window %s", std::string(engine::EnumName(windows->CurrentWindow())).c_str());
  if (auto* wallet = game::MoneyWallet::Instance())
    std::printf(", dollars %d, gems %d", wallet->DollarCount(), wallet->GemCount());
  std::printf("\n");
}
}  // namespace

int RunHeadless(const RunOptions& options) {
  engine::DataFolder::Set(options.dataDir);
  engine::Debug::SetFile((engine::DataFolder::Get() / "log.txt").string());
  engine::Debug::SetConsoleLevel(engine::LogLevel::Warning);
  engine::Random::InitState(options.seed);
  try {
    game::Content::Set(game::Content::Load(game::Content::DefaultFolder()));
  } catch (const game::ContentError& e) {
    std::fprintf(stderr, "squadforge: content error: %s\n", e.what());
    return 1;
  }
  game::RegisterTemplates(game::Content::Get());

  int status = 0;
  {
    engine::Engine eng;
    eng.SetBuildList(game::BuildList());
    if (!eng.LoadScene(game::LOADER_SCENE)) return 1;
    HeadlessPlayer player({options.acceptTerms});
    while (eng.time() < options.seconds) {
      player.BeforeFrame();
      eng.Step(FRAME_SECONDS);
    }
    PrintSummary(eng);
  }
  engine::Debug::SetFile("");
  return status;
}

}  // namespace app
