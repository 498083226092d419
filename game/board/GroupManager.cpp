#include "game/board/GroupManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/resources/Templates.h"
#include "game/board/SlotManager.h"
#include "game/board/UnitGroup.h"
#include "game/board/UnitUnlocks.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/data/UnitTypes.h"

namespace game {

void GroupManager::Inject(engine::Container& c) {
  slotManager = c.Resolve<SlotManager>();
  unitManager = c.Resolve<UnitManager>();
  trofyRoad = c.Resolve<UnitUnlocks>();
}

UnitGroup* GroupManager::Create(const SquadTemplate& squad) {
  if (squad.name.empty()) return nullptr;
  engine::Vector3 at = transform().position();
  engine::GameObject* made = gameObject().scene()->container().InstantiateTemplate(squad.name, nullptr, at);
  UnitGroup* group = made ? made->GetComponent<UnitGroup>() : nullptr;
  if (group) group->SetLevel(squad.level);
  return group;
}

void GroupManager::PlaceInRandomCell(UnitType type) {
  SlotManager* board = slotManager.get();
  UnitManager* units = unitManager.get();
  if (!board || !units) return;
  const std::vector<int> free = board->FreeSlots();
  if (free.empty()) return;
  int i = free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
  int b = board->EmptySlots()[i]->index;
  SquadTemplate squad = units->GetUnitGroupPrefab(static_cast<int>(type), 1);
  if (UnitGroup* group = Create(squad)) board->AddGroup(*group, i, b);
}

void GroupManager::CreateUnitInRandomSlot() {
  SlotManager* board = slotManager.get();
  UnitManager* units = unitManager.get();
  if (!board || !units || board->FreeSlots().empty()) return;
  constexpr int first = static_cast<int>(unit_types::FIRST);
  int m = first;
  if (UnitUnlocks* road = trofyRoad.get()) m = static_cast<int>(road->HighestOpenedUnit());
  m = std::clamp(m, first, static_cast<int>(unit_types::LAST));
  int t = limiter.Choose([m] { return engine::Random::Range(first, m + 1); });
  randomType = static_cast<UnitType>(t);
  randomUnitGroup = units->GetUnitGroupPrefab(t, 1);
  PlaceInRandomCell(randomType);
}

void GroupManager::CreateOpenedUnit(UnitType type) { PlaceInRandomCell(type); }

void GroupManager::LoadUnitGroup(UnitType type, int level, int boardIndex) {
  SlotManager* board = slotManager.get();
  UnitManager* units = unitManager.get();
  if (!board || !units) return;
  SquadTemplate squad = units->GetUnitGroupPrefab(static_cast<int>(type), level);
  if (UnitGroup* group = Create(squad)) board->LoadGroup(*group, boardIndex);
}

}  // namespace game
