#include "game/battle/fighters/UnitPosition.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "game/battle/level/FinishPoint.h"
#include "game/core/GameStateManager.h"

namespace game {

void UnitPosition::Inject(engine::Container& c) {
  finishPoint = c.Resolve<FinishPoint>();
  stateManager = c.Resolve<GameStateManager>();
}

void UnitPosition::Start() {
  if (GameStateManager* state = stateManager.get())
    attackConnection = state->AttackStarted.Subscribe(*this, [this] { MovePointToFinish(); });
}

void UnitPosition::OnDisable() { attackConnection.Disconnect(); }

void UnitPosition::MovePointToFinish() { StartRoutine(SetPointToFinish()); }

engine::Routine UnitPosition::SetPointToFinish() {
  const engine::Vector3 p = transform().position();
  const engine::Vector3 s = engine::Random::insideUnitSphere();
  // From z 10 with radius 8, a random -0.5 would give 6 and is held at 10, while 0.5 gives 14.
  const float z = std::max(p.z + s.z * radius, p.z);
  transform().SetPosition({p.x + s.x * radius, 0, z});
  co_await engine::WaitForSeconds{FINISH_DELAY};
  // Read again after the wait, so the sideways offset stays and only z changes.
  engine::Vector3 now = transform().position();
  if (const FinishPoint* finish = finishPoint.get())
    now.z = finish->transform().position().z;
  else
    engine::Debug::LogWarning(
        engine::Format("Formation point '{0}': no finish point, so it stays where it is", gameObject().name()));
  transform().SetPosition(now);
  attackConnection.Disconnect();
}

}  // namespace game
