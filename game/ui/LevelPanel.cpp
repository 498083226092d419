#include "game/ui/LevelPanel.h"

#include "engine/di/Container.h"
#include "engine/log/Format.h"
#include "game/core/LevelManager.h"

namespace game {

void LevelPanel::Inject(engine::Container& c) { levelManager = c.Resolve<LevelManager>(); }

void LevelPanel::Awake() {
  button = GetComponent<engine::Button>();
  text = GetComponentInChildren<engine::Text>(true);
  if (button)
    button->onClick.Subscribe(*this, [this] {
      if (levelManager) levelManager->LoadNeededLevel(loadLevel);
    });
  ShowLevel();
}

void LevelPanel::SetLevelIndex(int _level) {
  loadLevel = _level;
  ShowLevel();
}

void LevelPanel::ShowLevel() {
  if (text) text->text = engine::Format("{0}", loadLevel);
}

}  // namespace game
