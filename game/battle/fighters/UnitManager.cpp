#include "game/battle/fighters/UnitManager.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "game/battle/fighters/IPlayerVehicle.h"
#include "game/battle/targeting/TargetGrid.h"
#include "game/core/GameStateManager.h"
#include "game/data/UnitTypes.h"

namespace game {

namespace {
// GetUnitPrefab returns a reference, so its empty answer must outlive the call.
const std::string NO_TEMPLATE;

template <class T>
std::ptrdiff_t IndexOf(const std::vector<engine::Ref<T>>& list, const T& item) {
  // Matches by address, not by value; -1 means not listed.
  auto it = std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == &item; });
  return it == list.end() ? -1 : it - list.begin();
}
}  // namespace

void UnitManager::Inject(engine::Container& c) { stateManager = c.Resolve<GameStateManager>(); }

void UnitManager::Start() {
  if (GameStateManager* state = stateManager.get()) {
    failConnection = state->Fail.Subscribe(*this, [this] { SwitchOffSquads(); });
    state->AttackStarted.Subscribe(*this, [this] { StartRoutine(FailWithoutFightersAfterAFrame()); });
  }
}

// A squad placed in the attack's own frame lists its units in its first
// frame, so the count is taken one frame later.
engine::Routine UnitManager::FailWithoutFightersAfterAFrame() {
  co_await engine::NextFrame{};
  FailWhenNobodyFights();
}

bool UnitManager::AnyFighterAlive() const {
  for (const auto& u : supportUnits)
    if (u && !u->IsDead()) return true;
  return false;
}

// Nobody is left to fight for the player (the vehicle, while it lives, is one
// of them): the battle is lost instead of left without an end.
void UnitManager::FailWhenNobodyFights() {
  if (AnyFighterAlive()) return;
  if (auto* state = stateManager.get(); state && state->CurrentState() == GameState::Battle)
    state->ChangeState(GameState::Fail);
}

IEnemyGroup* UnitManager::LastGroup() const {
  if (enemyGroups.size() < 2) {
    engine::Debug::LogError(engine::Format("UnitManager.LastGroup: {0} groups stand; it needs two", enemyGroups.size()));
    return nullptr;
  }
  // With groups A, B and C standing this is B; once A falls, it is C.
  return enemyGroups[1].get();
}

void UnitManager::AddUnit(IAlive& unit) {
  // A second entry would bring a second connection, and one RemoveUnit call would leave the unit
  // listed.
  if (IndexOf(supportUnits, unit) >= 0) return;
  supportUnits.emplace_back(&unit);
  TargetGrid::Current().SetRegistryOrder(unit, false, nextListing++);
  supportConnections.push_back(unit.DeadEvent().Subscribe(*this, [this](IAlive& u) { OnUnitDead(u); }));
}

bool UnitManager::RemoveUnit(IAlive& unit) {
  auto i = IndexOf(supportUnits, unit);
  if (i < 0) return false;
  // A unit taken off alive may still die later; once disconnected, that death no longer reaches
  // OnUnitDead.
  supportConnections[static_cast<std::size_t>(i)].Disconnect();
  supportUnits.erase(supportUnits.begin() + i);
  if (TargetGrid* grid = TargetGrid::TryCurrent()) grid->SetRegistryOrder(unit, false, TargetGrid::NOT_LISTED);
  supportConnections.erase(supportConnections.begin() + i);
  return true;
}

void UnitManager::OnUnitDead(IAlive& unit) {
  // Removed first, so the check that follows counts only the others.
  RemoveUnit(unit);
  FailWhenNobodyFights();
}

void UnitManager::AddEnemyGroup(IEnemyGroup& group) {
  if (IndexOf(enemyGroups, group) >= 0) return;
  enemyGroups.emplace_back(&group);
  // The members are read once, at registration; an enemy joining the group later is not listed.
  for (const auto& enemy : group.Enemys())
    if (enemy) {
      enemyUnits.push_back(enemy);
      // Both sides share one counter: after two fighters with 0 and 1, the next three enemies get
      // 2, 3 and 4.
      TargetGrid::Current().SetRegistryOrder(*enemy, true, nextListing++);
    }
  groupConnections.push_back(group.GroupDefeated().Subscribe(*this, [this](IEnemyGroup& g) { OnGroupDefeated(g); }));
}

void UnitManager::OnGroupDefeated(IEnemyGroup& group) {
  auto i = IndexOf(enemyGroups, group);
  if (i < 0) return;
  groupConnections[static_cast<std::size_t>(i)].Disconnect();
  enemyGroups.erase(enemyGroups.begin() + i);
  groupConnections.erase(groupConnections.begin() + i);
  if (!enemyGroups.empty()) return;
  if (GameStateManager* state = stateManager.get()) state->ChangeState(GameState::Victory);
}

// A snapshot: switching a unit off may kill it or take it off the list.
void UnitManager::SwitchOffSquads() {
  const std::vector<engine::Ref<IAlive>> snapshot = supportUnits;
  for (const auto& unit : snapshot) {
    IAlive* u = unit.get();
    if (!u) continue;
    engine::GameObject& object = u->SceneObject();
    if (!object.GetComponent<IPlayerVehicle>()) u->SetSceneObject(nullptr);
  }
  // Later Fail events no longer reach this method.
  failConnection.Disconnect();
}

const std::string& UnitManager::GetUnitPrefab(UnitType unitType) const {
  auto index = unit_types::TableIndex(unitType);
  // A type without an index, an index past the table and an empty name all count as a missing
  // template.
  if (!index || *index >= units.size() || units[*index].empty()) {
    engine::Debug::LogError(engine::Format("UnitManager: no unit template for the unit type {0} ({1})",
                                           engine::EnumName(unitType), static_cast<int>(unitType)));
    return NO_TEMPLATE;
  }
  return units[*index];
}

SquadTemplate UnitManager::GetUnitGroupPrefab(int unitType, int level) const {
  auto index = unit_types::TableIndex(unitType);
  if (!index || *index >= groups.size() || groups[*index].empty()) {
    engine::Debug::LogError(engine::Format("UnitManager: no squad template for the unit type {0}", unitType));
    return {"", 1};
  }
  // Level 9 becomes 6 and level 0 becomes 1; the difference from the request triggers the error
  // line.
  int held = std::clamp(level, 1, MAX_SQUAD_LEVEL);
  if (held != level)
    engine::Debug::LogError(engine::Format("UnitManager: squad level {0} of the unit type {1} is outside 1..{2}; {3} is used",
                                           level, unitType, MAX_SQUAD_LEVEL, held));
  return {groups[*index], held};
}

}  // namespace game
