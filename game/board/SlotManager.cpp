#include "game/board/SlotManager.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/board/DragManager.h"
#include "game/board/GroupManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Saver.h"
#include "game/data/UnitTypes.h"

namespace game {

namespace {
// Matches by address, so every entry for this cell goes at once, and a cell that is not in the
// list changes nothing.
void Erase(std::vector<engine::Ref<Slot>>& list, const Slot& slot) {
  std::erase_if(list, [&](const engine::Ref<Slot>& s) { return s.get() == &slot; });
}
}  // namespace

void SlotManager::Inject(engine::Container& c) {
  levelManager = c.Resolve<LevelManager>();
  dragManager = c.Resolve<DragManager>();
  groupManager = c.Resolve<GroupManager>();
  stateManager = c.Resolve<GameStateManager>();
}

void SlotManager::Awake() {
  Singleton<SlotManager>::Awake();
  if (levelManager && levelManager->IsBonusLevel()) gameObject().SetActive(false);
}

void SlotManager::Start() { StartRoutine(LoadLater()); }

engine::Routine SlotManager::LoadLater() {
  co_await engine::WaitForSeconds{static_cast<float>(LOAD_DELAY)};
  if (stateManager) stateManager->HideUnits.Subscribe(*this, [this](bool flag) { OnHideUnits(flag); });
  Load();
  StartRoutine(MergeHint());
}

void SlotManager::Load() {
  // The content's board: what a cell the record does not cover, or holds wrongly, starts as.
  const std::vector<SlotStat> start = slotStats;
  // Supplies the content's cell for position i, or an empty cell when the content's board is
  // shorter than that.
  auto fill = [&start](std::size_t i) { return i < start.size() ? start[i] : SlotStat::EmptyCell(); };
  if (auto stored = Saver::Load<SlotStat>(saveKey, fill)) slotStats = std::move(*stored);
  // Runs even when nothing was stored, so the content's own board passes the same checks. The copy
  // is needed because slotStats may just have been replaced.
  CheckRecord(start);
  Init();
  loaded = true;
}

namespace {
// Empty and locked cells pass whatever type and level they carry. A busy cell needs a buyable type
// or the vehicle type, and a level from 1 to MAX_SQUAD_LEVEL, so a busy cell at level 0 fails.
bool CellIsSound(const SlotStat& s) {
  switch (s.slotState) {
    case SlotState::Empty:
    case SlotState::Locked: return true;
    case SlotState::Busy: break;
  }
  const bool typeOk = unit_types::IsBuyable(s.unitType) || s.unitType == UnitType::Player;
  return typeOk && s.unitLevel >= 1 && s.unitLevel <= MAX_SQUAD_LEVEL;
}
}  // namespace

// A record from an older board or a damaged file must fit this board: cells it
// does not cover or holds wrongly take the content's cell, and the board holds
// exactly one vehicle squad.
void SlotManager::CheckRecord(const std::vector<SlotStat>& start) {
  const std::size_t cells = unitSlots.size();
  auto startCell = [&start](std::size_t i) { return i < start.size() ? start[i] : SlotStat::EmptyCell(); };
  if (slotStats.size() != cells) {
    engine::Debug::LogWarning(engine::Format(
        "Board record '{0}' holds {1} cells for a board of {2}; cells it does not cover start as the board's own",
        saveKey, slotStats.size(), cells));
    // Taken before the resize, which would hide the old length. With 6 records for 9 cells,
    // covered is 6 and cells 6 to 8 come from the start board; with 12 records, the last three are
    // cut and the loop does nothing.
    const std::size_t covered = std::min(slotStats.size(), cells);
    slotStats.resize(cells);
    for (std::size_t i = covered; i < cells; ++i) slotStats[i] = startCell(i);
  }
  for (std::size_t i = 0; i < cells; ++i) {
    SlotStat& s = slotStats[i];
    if (CellIsSound(s)) continue;
    engine::Debug::LogWarning(engine::Format(
        "Board record '{0}': cell {1} holds state {2}, type {3}, level {4}; it starts as the board's own", saveKey, i,
        static_cast<int>(s.slotState), static_cast<int>(s.unitType), s.unitLevel));
    // The start cell is tested too, since the content can itself hold an unsound cell; an empty
    // one is the last resort.
    s = CellIsSound(startCell(i)) ? startCell(i) : SlotStat::EmptyCell();
  }

  std::size_t vehicles = 0;
  for (std::size_t i = 0; i < cells; ++i) {
    SlotStat& s = slotStats[i];
    if (s.slotState != SlotState::Busy || s.unitType != UnitType::Player) continue;
    // The first vehicle in board order stays. With vehicles in cells 2 and 5, cell 5 is emptied.
    if (++vehicles > 1) {
      engine::Debug::LogWarning(
          engine::Format("Board record '{0}': cell {1} holds a second vehicle squad; made empty", saveKey, i));
      s = SlotStat::EmptyCell();
    }
  }
  // A board without cells has to leave here, because slotStats[home] below would index an empty
  // vector.
  if (vehicles > 0 || cells == 0) return;
  // No vehicle squad: it goes back to its own cell, else to the first empty one,
  // else (a full board) over its own cell.
  std::size_t home = 0;
  // Used as it stands, with home at cell 0, when the start board has no vehicle either.
  SlotStat vehicle{SlotState::Busy, UnitType::Player, 1};
  for (std::size_t i = 0; i < start.size() && i < cells; ++i)
    if (start[i].slotState == SlotState::Busy && start[i].unitType == UnitType::Player) {
      home = i;
      vehicle = start[i];
    }
  std::size_t target = home;
  // The search runs only when the home cell is busy. With home 2 busy and cell 4 the first empty
  // one, target becomes 4; with no empty cell it stays 2 and the squad recorded there is replaced.
  if (slotStats[home].slotState == SlotState::Busy)
    for (std::size_t i = 0; i < cells; ++i)
      if (slotStats[i].slotState == SlotState::Empty) {
        target = i;
        break;
      }
  engine::Debug::LogWarning(
      engine::Format("Board record '{0}' holds no vehicle squad; it is placed in cell {1}", saveKey, target));
  slotStats[target] = vehicle;
}

void SlotManager::Init() {
  emptySlots.clear();
  busySlots.clear();
  lockedSlots.clear();
  for (std::size_t i = 0; i < unitSlots.size(); ++i) {
    Slot* slot = unitSlots[i].get();
    if (!slot) continue;
    // Relies on CheckRecord having made slotStats exactly as long as unitSlots. A null cell above
    // is skipped but still uses up its index, so positions keep matching.
    const SlotStat& s = slotStats[i];
    slot->InitSlot(s.slotState);
    // The board position travels with the cell, because its place in the working lists changes;
    // UnlockSlot, Save and MergeHint read it back.
    slot->index = static_cast<int>(i);
    switch (s.slotState) {
      case SlotState::Busy:
        busySlots.emplace_back(slot);
        if (groupManager) groupManager->LoadUnitGroup(s.unitType, s.unitLevel, static_cast<int>(i));
        break;
      case SlotState::Empty:
        emptySlots.emplace_back(slot);
        break;
      case SlotState::Locked:
        lockedSlots.emplace_back(slot);
        break;
    }
  }
}

// The results index emptySlots, not the board, and go stale once that list changes. If it holds
// cells 5, 7 and 8 and the carried squad came from 7, the result is 0 and 2.
std::vector<int> SlotManager::FreeSlots() const {
  const Slot* carriedFrom = dragManager ? dragManager->CarriedFrom() : nullptr;
  std::vector<int> free;
  for (std::size_t i = 0; i < emptySlots.size(); ++i) {
    const Slot* s = emptySlots[i].get();
    if (s && s != carriedFrom && s->GetSlotState() == SlotState::Empty) free.push_back(static_cast<int>(i));
  }
  return free;
}

// Returns 0 outside the record and also for a cleared cell, so 0 does not tell the two apart.
int SlotManager::RecordedLevel(int boardIndex) const {
  if (boardIndex < 0 || boardIndex >= static_cast<int>(slotStats.size())) return 0;
  return slotStats[boardIndex].unitLevel;
}

// emptyIndex is a position in emptySlots, as FreeSlots gives it, while boardIndex is the cell's
// place in the record; the caller must pass two that mean the same cell. A bad emptyIndex changes
// nothing, whereas a bad boardIndex only skips the record entry.
void SlotManager::AddGroup(UnitGroup& group, int emptyIndex, int boardIndex) {
  if (emptyIndex < 0 || emptyIndex >= static_cast<int>(emptySlots.size()) || !emptySlots[emptyIndex]) return;
  group.transform().SetLocalScale({0, 0, 0});
  // Holds its own reference, since the list entry is erased before the cell joins busySlots.
  engine::Ref<Slot> slot = emptySlots[emptyIndex];
  slot->AddGroupToSlot(group);
  emptySlots.erase(emptySlots.begin() + emptyIndex);
  busySlots.push_back(slot);
  if (boardIndex >= 0 && boardIndex < static_cast<int>(slotStats.size()))
    slotStats[boardIndex] = {SlotState::Busy, group.unitType, group.currentLevel};
  engine::Tweens::Scale(group.transform(), SPAWN_SCALE, SPAWN_SECONDS);
  SpawnFx(group.transform().position());
  Save();
}

// Only attaches the squad. Init has already listed the cell as busy from the record, so nothing is
// recorded or saved here.
void SlotManager::LoadGroup(UnitGroup& group, int boardIndex) {
  if (boardIndex < 0 || boardIndex >= static_cast<int>(unitSlots.size()) || !unitSlots[boardIndex]) return;
  unitSlots[boardIndex]->AddGroupToSlot(group);
}

void SlotManager::UnlockSlot() {
  if (lockedSlots.empty()) return;
  // Init fills this list in board order, so cells unlock from the lowest index upwards.
  engine::Ref<Slot> slot = lockedSlots.front();
  lockedSlots.erase(lockedSlots.begin());
  if (!slot) return;
  slot->InitSlot(SlotState::Empty);
  emptySlots.push_back(slot);
  if (slot->index >= 0 && slot->index < static_cast<int>(slotStats.size()))
    slotStats[slot->index] = SlotStat::EmptyCell();
  Save();
}

void SlotManager::RefreshSlots(Slot& slot, UnitGroup* group, SlotState state, int boardIndex, bool persist) {
  const bool inRecord = boardIndex >= 0 && boardIndex < static_cast<int>(slotStats.size());
  if (state == SlotState::Busy) {
    Erase(emptySlots, slot);
    // The cell's own state decides, so the caller has to update the slot before calling. Erasing
    // before adding keeps the cell from being listed twice.
    if (slot.GetSlotState() == SlotState::Busy) {
      Erase(busySlots, slot);
      busySlots.emplace_back(&slot);
    }
    // Without a group the record entry keeps its previous value.
    if (inRecord && group) slotStats[boardIndex] = {SlotState::Busy, group->unitType, group->currentLevel};
  } else if (state == SlotState::Empty) {
    emptySlots.emplace_back(&slot);
    Erase(busySlots, slot);
    if (inRecord) slotStats[boardIndex] = SlotStat::EmptyCell();
  }
  if (persist) Save();
}

void SlotManager::DisableSlotsFX() {
  for (auto& s : busySlots)
    if (s) s->DisableMergeFX();
}

void SlotManager::Save() {
  // The carried squad is still in its cell's record until it lands.
  std::vector<SlotStat> record = slotStats;
  // The patch goes into the copy only. If a level 2 squad is lifted from cell 4 and UnlockSlot
  // saves meanwhile, the file gets cell 4 as busy at level 2 while slotStats[4] stays empty.
  if (dragManager)
    if (const Slot* origin = dragManager->CarriedFrom(); origin && dragManager->Carried()) {
      const UnitGroup* carried = dragManager->Carried();
      if (origin->index >= 0 && origin->index < static_cast<int>(record.size()))
        record[origin->index] = {SlotState::Busy, carried->unitType, carried->currentLevel};
    }
  Saver::SaveList(record, saveKey);
}

void SlotManager::OnHideUnits(bool flag) {
  if (flag) DisableSlotsFX();
  for (auto& s : busySlots) {
    // The vehicle squad stays visible and gets no effect.
    if (!s || !s->Group() || s->Group()->IsPlayer()) continue;
    if (flag)
      s->Group()->ScalingUnits(0, HIDE_SECONDS, false);
    else
      s->Group()->ScalingUnits(1, HIDE_SECONDS, true);
    SpawnFx(s->transform().position());
  }
}

void SlotManager::SpawnFx(engine::Vector3 at) {
  // A named pool that is missing is the pool's own error to report.
  if (!spawnFxPool.empty()) engine::ObjectPool::TakeObject(spawnFxPool, at, engine::QuaternionIdentity());
}

engine::Routine SlotManager::MergeHint() {
  while (true) {
    // Real time keeps the hint's pace independent of the game's time scale.
    co_await engine::WaitForSecondsRealtime{static_cast<float>(HINT_INTERVAL)};
    if (!stateManager || stateManager->CurrentState() != GameState::PrepareToBattle) continue;
    if (dragManager && dragManager->DragState() == DragManager::State::Busy) continue;
    for (auto& a : busySlots) {
      UnitGroup* ga = a ? a->Group() : nullptr;
      if (!ga || ga->currentLevel >= ga->maxLevel) continue;
      // Each ordered pair is visited, so only a is lit here and b gets its turn as the outer cell.
      // For one type at levels 1, 1 and 2, the first two light up. The index test stops a cell
      // from matching itself.
      for (auto& b : busySlots) {
        UnitGroup* gb = b ? b->Group() : nullptr;
        if (gb && a->index != b->index && ga->currentLevel == gb->currentLevel && ga->unitType == gb->unitType)
          a->EnableMergeFX();
      }
    }
  }
}

}  // namespace game
