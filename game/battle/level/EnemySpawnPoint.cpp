#include "game/battle/level/EnemySpawnPoint.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "game/core/LevelManager.h"

namespace game {

int EnemySpawnPoint::TierFor(int level, int tiersCount) {
  // Level 4 gives tier 0 and level 5 gives tier 1; with 3 tiers, level 27 gives 5, clamped to 2.
  // With no tiers the upper bound is held at 0, because clamp needs it not to lie below the lower
  // one.
  int tier = std::max(level, 0) / LEVELS_PER_TIER;
  return std::clamp(tier, 0, std::max(tiersCount - 1, 0));
}

void EnemySpawnPoint::Inject(engine::Container& c) { levelManager = c.Resolve<LevelManager>(); }

void EnemySpawnPoint::Start() {
  const EnemyTierData* tiers = &enemyTierData;
  if (tiers->TiersCount() == 0) tiers = engine::Resources::Load<EnemyTierData>(ENEMY_TIERS);
  if (!tiers || tiers->TiersCount() == 0) {
    engine::Debug::LogError(engine::Format("Enemy spawn point '{0}': no enemy tiers, so no group", gameObject().name()));
    return;
  }
  int level = 1;
  if (const LevelManager* levels = levelManager.get())
    level = levels->GetLevel();
  else
    engine::Debug::LogWarning(
        engine::Format("Enemy spawn point '{0}': no level manager; level 1 is assumed", gameObject().name()));
  const std::string group = tiers->GetRandomGroup(TierFor(level, tiers->TiersCount()));
  if (group.empty()) return;
  engine::Scene* scene = gameObject().scene();
  if (!scene) return;
  spawned = scene->container().InstantiateTemplate(group, &transform(), transform().position(), transform().rotation());
}

}  // namespace game
