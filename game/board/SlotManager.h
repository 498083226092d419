#pragma once
#include <string>
#include <vector>

#include "game/board/Slot.h"
#include "game/data/SlotStat.h"
#include "game/core/Singleton.h"

namespace game {

class DragManager;
class GroupManager;
class GameStateManager;
class LevelManager;

/// The merge board: its cells, their working lists, the board record and the
/// merge hint.
class SlotManager : public Singleton<SlotManager> {
 public:
  static constexpr double LOAD_DELAY = 0.2;       // game time after start
  static constexpr double HINT_INTERVAL = 2.5;    // real time between merge hints
  static constexpr float SPAWN_SCALE = UnitGroup::BOARD_SCALE;  // a bought squad grows to this in...
  static constexpr float SPAWN_SECONDS = 0.33f;   // ...this long
  static constexpr float HIDE_SECONDS = 0.3f;

  // Set by the template that builds the object.
  std::vector<engine::Ref<Slot>> unitSlots;  // board order
  std::vector<SlotStat> slotStats;          // the starting record; replaced by the file
  std::string saveKey = "SlotManager";
  std::string spawnFxPool;

  const std::vector<engine::Ref<Slot>>& EmptySlots() const { return emptySlots; }
  /// Positions in EmptySlots of the cells a new squad may land in: empty, not
  /// locked by the attack, and not the cell a carried squad was picked from.
  std::vector<int> FreeSlots() const;
  const std::vector<engine::Ref<Slot>>& LockedSlots() const { return lockedSlots; }
  const std::vector<engine::Ref<Slot>>& BusySlots() const { return busySlots; }
  const std::vector<SlotStat>& SlotStats() const { return slotStats; }
  int RecordedLevel(int boardIndex) const;
  bool Loaded() const { return loaded; }

  void AddGroup(UnitGroup& group, int emptyIndex, int boardIndex);
  void LoadGroup(UnitGroup& group, int boardIndex);
  void UnlockSlot();
  /// Keeps the lists and the record in step after a pick-up or a drop; saves
  /// unless `persist` is false (a pick-up: the carried squad stays recorded in
  /// its cell until it lands).
  void RefreshSlots(Slot& slot, UnitGroup* group, SlotState state, int boardIndex, bool persist);
  void DisableSlotsFX();
  void Save();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine LoadLater();
  engine::Routine MergeHint();
  void Load();
  void CheckRecord(const std::vector<SlotStat>& start);
  void Init();
  void OnHideUnits(bool flag);
  void SpawnFx(engine::Vector3 at);

  std::vector<engine::Ref<Slot>> emptySlots, busySlots, lockedSlots;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<DragManager> dragManager;
  engine::Ref<GroupManager> groupManager;
  engine::Ref<GameStateManager> stateManager;
  bool loaded = false;
};

}  // namespace game
