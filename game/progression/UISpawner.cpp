/*
 * Picks a layout template from the tutorial state and the level type and creates it under the
 * configured parent, or under this object when none is set.
 */
#include "game/progression/UISpawner.h"

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "game/core/LevelManager.h"

namespace game {

void UISpawner::Inject(engine::Container& c) { levelManager = c.Resolve<LevelManager>(); }

engine::GameObject* UISpawner::SpawnUI(bool bTutorEnd) {
  const std::string& layout =
      !bTutorEnd ? tutorUI : (levelManager && levelManager->IsBonusLevel() ? bonusLevelUI : standardUI);
  engine::Transform* under = parent ? parent.get() : &transform();
  return gameObject().scene()->container().InstantiateTemplate(layout, under);
}

}  // namespace game
