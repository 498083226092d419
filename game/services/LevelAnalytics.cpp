#include "game/services/LevelAnalytics.h"

#include "engine/di/Container.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void LevelAnalytics::Inject(engine::Container& c) {
  state_ = c.Resolve<GameStateManager>();
  levels_ = c.Resolve<LevelManager>();
  analytics_ = c.Resolve<AnalyticsManager>();
}

void LevelAnalytics::Awake() {
  if (GameStateManager* state = state_.get()) {
    state->LevelStarted.Subscribe(*this, [this] { Started(); });
    state->LevelFinished.Subscribe(*this, [this](bool won) { Finished(won); });
  }
}

void LevelAnalytics::Started() {
  LevelManager* levels = levels_.get();
  if (levels && levels->CurrentLevel()) analytics_->SendLevelStart(*levels->CurrentLevel(), levels->GetLevelSave());
}

void LevelAnalytics::Finished(bool won) {
  LevelManager* levels = levels_.get();
  if (levels && levels->CurrentLevel())
    analytics_->SendLevelFinish(*levels->CurrentLevel(), levels->GetLevelSave(), won ? 1 : 0);
}

}  // namespace game
