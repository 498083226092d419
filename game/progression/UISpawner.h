#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class LevelManager;

/// Creates the scene's UI layout through the container: the tutorial layout
/// while the tutorial runs, otherwise the bonus-level layout on the bonus
/// level and the standard layout on every other level.
class UISpawner : public engine::Component {
 public:
  // Editor values: the three layout templates and where layouts go.
  std::string tutorUI, bonusLevelUI, standardUI;
  engine::Ref<engine::Transform> parent;

  /// Needs the level to exist (the level manager creates it first).
  engine::GameObject* SpawnUI(bool bTutorEnd);

  void Inject(engine::Container& c) override;

 private:
  engine::Ref<LevelManager> levelManager;
};

}  // namespace game
