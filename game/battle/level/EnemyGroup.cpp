#include "game/battle/level/EnemyGroup.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "game/core/GameStateManager.h"
#include "game/battle/fighters/UnitManager.h"

namespace game {

void EnemyGroup::Inject(engine::Container& c) {
  unitManager = c.Resolve<UnitManager>();
  stateManager = c.Resolve<GameStateManager>();
}

void EnemyGroup::Awake() {
  enemys.clear();
  members.clear();
  for (IAlive* alive : gameObject().GetComponentsInChildren<IAlive>()) {
    enemys.emplace_back(alive);
    members.push_back({engine::Ref<IAlive>(alive),
                       alive->DeadEvent().Subscribe(*this, [this](IAlive& a) { RemoveEnemyFromList(a); })});
    alive->DamageEvent().Subscribe(*this, [this] { MoveOnDamage(); });
  }
  if (enemys.empty())
    engine::Debug::LogWarning(engine::Format(
        "Enemy group '{0}' has no fighters; the level cannot be won while it stands", gameObject().name()));
  if (UnitManager* registry = unitManager.get())
    registry->AddEnemyGroup(*this);
  else
    engine::Debug::LogError(
        engine::Format("Enemy group '{0}': no unit registry, so its defeat ends nothing", gameObject().name()));
}

void EnemyGroup::MoveOnDamage() {
  const GameStateManager* state = stateManager.get();
  if (!state || state->CurrentState() == GameState::PrepareToBattle) return;
  // A snapshot: a member's state change must not disturb the walk.
  const std::vector<engine::Ref<IAlive>> snapshot = enemys;
  for (const auto& member : snapshot)
    if (IAlive* a = member.get(); a && a->CurrentState() != UnitState::Attack) a->ChangeState(UnitState::Walk);
}

void EnemyGroup::OnTriggerEnter(engine::Collider& other) {
  IAlive* alive = other.gameObject().GetComponent<IAlive>();
  if (!alive || alive->GetFractionSide() != FractionSide::Support) return;
  MoveOnDamage();
}

void EnemyGroup::RemoveEnemyFromList(IAlive& alive) {
  auto it = std::find_if(enemys.begin(), enemys.end(), [&](const engine::Ref<IAlive>& r) { return r.get() == &alive; });
  if (it != enemys.end()) enemys.erase(it);
  // A member destroyed without dying would otherwise keep the group standing.
  std::erase_if(enemys, [](const engine::Ref<IAlive>& r) { return !r; });
  auto m = std::find_if(members.begin(), members.end(), [&](const Member& r) { return r.alive.get() == &alive; });
  if (m != members.end()) {
    m->dead.Disconnect();
    members.erase(m);
  }
  // The flag is set before the event goes out, so a handler that leads back here cannot report the
  // same defeat twice.
  if (enemys.empty() && !defeated) {
    defeated = true;
    groupDefeated(*this);
  }
}

}  // namespace game
