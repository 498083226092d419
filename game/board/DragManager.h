#pragma once
#include "engine/physics/LayerMask.h"
#include "game/core/Singleton.h"

namespace game {

class GameStateManager;
class InputHandler;
class Slot;
class UnitGroup;

/// Picks a squad up from a busy cell under the finger, carries it, and drops
/// it on a cell or puts it back.
class DragManager : public Singleton<DragManager> {
 public:
  enum class State { Empty = 0, Busy = 1, FinishDragging = 2 };

  static constexpr float CARRY_HEIGHT = 0.25f;
  /// The layers the ray may hit: the cells'.
  int layerMask = ~0;

  State DragState() const { return currentDragState; }
  /// The squad being carried and the cell it came from (null when none).
  const UnitGroup* Carried() const { return carrying ? selectedGroup.get() : nullptr; }
  const Slot* CarriedFrom() const { return carrying ? previousSlot.get() : nullptr; }

  void Inject(engine::Container& c) override;

 protected:
  void Update() override;

 private:
  Slot* SlotUnderTouch() const;
  void Carry();

  engine::Ref<UnitGroup> selectedGroup;
  engine::Ref<Slot> previousSlot;
  State currentDragState = State::Empty;
  bool carrying = false;
  engine::Ref<GameStateManager> stateManager;
  engine::Ref<InputHandler> inputHandler;
};

}  // namespace game
