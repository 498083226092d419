#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class LevelManager;

/// One button of the developer level selector: jumps to its level.
class LevelPanel : public engine::Component {
 public:
  int loadLevel = 1;  // set by the scene builder

  /// Sets the level and shows it in the label.
  void SetLevelIndex(int _level);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  void ShowLevel();

  engine::Ref<LevelManager> levelManager;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Button> button;
};

}  // namespace game
