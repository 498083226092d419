#pragma once
#include "engine/core/Component.h"
#include "game/services/ServiceRef.h"

namespace game {

class GameStateManager;
class LevelManager;

/// Reports the level's start and finish to analytics when the game state
/// says so; it sits beside the game state, which knows nothing of analytics.
class LevelAnalytics : public engine::Component {
 public:
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  void Started();
  void Finished(bool won);

  engine::Ref<GameStateManager> state_;
  engine::Ref<LevelManager> levels_;
  AnalyticsRef analytics_;
};

}  // namespace game
