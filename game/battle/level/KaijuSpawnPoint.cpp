#include "game/battle/level/KaijuSpawnPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "game/core/LevelManager.h"

namespace game {

int KaijuSpawnPoint::KaijuIndexFor(int level, int count) {
  int index = 0;
  if (level <= FIXED_UNTIL_LEVEL) {
    index = level == 9 ? 1 : level == 14 ? 2 : level == 19 ? 3 : 0;
  } else {
    // With four templates or fewer there is no index from 4 on, so the random range would be
    // empty.
    if (count <= FIRST_RANDOM) return -1;
    index = engine::Random::Range(FIRST_RANDOM, count);
  }
  // The fixed picks need a long enough list too: level 19 asks for index 3, so three templates
  // give -1.
  return index < count ? index : -1;
}

void KaijuSpawnPoint::Inject(engine::Container& c) { levelManager = c.Resolve<LevelManager>(); }

void KaijuSpawnPoint::Start() {
  const LevelManager* levels = levelManager.get();
  const int level = levels ? levels->GetLevel() : 1;
  const int index = KaijuIndexFor(level, static_cast<int>(kaijus.size()));
  if (index < 0) {
    engine::Debug::LogError(engine::Format("Kaiju spawn point '{0}': {1} Kaiju templates cannot serve level {2}",
                                           gameObject().name(), kaijus.size(), level));
    return;
  }
  engine::Scene* scene = gameObject().scene();
  if (!scene) return;
  spawned = scene->container().InstantiateTemplate(kaijus[static_cast<std::size_t>(index)], &transform(),
                                                   transform().position(), transform().rotation());
}

}  // namespace game
