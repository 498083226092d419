#include "app/HeadlessRun.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/storage/DataFolder.h"
#include "game/scenes/GameScenes.h"

namespace app {

namespace {
constexpr double FRAME_SECONDS = 1.0 / 60.0;
}

int RunHeadless(const RunOptions& options) {
  engine::DataFolder::Set(options.dataDir);
  engine::Debug::SetFile((engine::DataFolder::Get() / "log.txt").string());
  engine::Random::InitState(options.seed);

  engine::Engine eng;
  eng.SetBuildList(game::BuildList());
  if (!eng.LoadScene(game::LOADER_SCENE)) return 1;
  while (eng.time() < options.seconds) eng.Step(FRAME_SECONDS);

  std::printf("squadforge: %ld frames, %.2f s of game time, scene '%s', data in %s\n", eng.frameCount(), eng.time(),
              eng.activeScene().name().c_str(), engine::DataFolder::Get().string().c_str());
  engine::Debug::SetFile("");
  return 0;
}

}  // namespace app
