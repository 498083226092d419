#pragma once
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/time/Routine.h"

namespace game {

class FinishPoint;
class GameStateManager;

/// A formation point: the walk target of one of the player's units.  When
/// the attack starts it jumps to a random spot up to `radius` to the side and
/// ahead (never back), and 0.35 s of game time later straight ahead to the
/// finish line.
class UnitPosition : public engine::Component {
 public:
  float radius = 8;
  static constexpr float FINISH_DELAY = 0.35f;

  void MovePointToFinish();

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine SetPointToFinish();

  engine::Ref<FinishPoint> finishPoint;
  engine::Ref<GameStateManager> stateManager;
  engine::Connection attackConnection;
};

}  // namespace game
