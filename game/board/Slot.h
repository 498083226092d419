#pragma once
#include "engine/event/Event.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Color.h"
#include "game/board/UnitGroup.h"
#include "game/data/GameEnums.h"

namespace game {

class GameStateManager;
class SlotManager;
class Shop;
class UnitManager;
class WindowsManager;

/// One cell of the board: at most one squad, a tint and a lock.
class Slot : public engine::Component {
 public:
  // Set by the template that builds the object.
  engine::Color empty{0.45f, 0.55f, 0.45f, 1};
  engine::Color highLighted{0.9f, 0.9f, 0.5f, 1};
  engine::Color busy{0.35f, 0.45f, 0.7f, 1};
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::MeshRenderer> lockedRenderer;
  engine::Ref<engine::ParticleSystem> mergeFx;
  SlotState slotState = SlotState::Empty;
  int index = 0;

  /// A squad was picked up from the cell.
  engine::Event<> GetUnitFromSlot;
  /// A merge happened in the cell.
  engine::Event<Slot&> MergeEvent;

  UnitGroup* Group() const { return unitGroup.get(); }
  SlotState GetSlotState() const { return slotState; }
  engine::ParticleSystem* MergeFX() const { return mergeFx.get(); }

  void InitSlot(SlotState state);
  void AddGroupToSlot(UnitGroup& group);
  UnitGroup* GetGroupFromSlot();
  /// The cell becomes empty (the board record keeps the carried squad until
  /// it is dropped, so a stop mid-drag loses nothing).
  void ClearSlot();
  void Return(UnitGroup& group);
  /// A drop on this cell: merge, swap or place.
  virtual void Refresh(UnitGroup& group, Slot& previousSlot);
  void ChangeColor(ColorState state);
  void EnableMergeFX();
  void DisableMergeFX();
  void SetToPosition(UnitGroup& group);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  engine::Ref<SlotManager> slotManager;

 private:
  UnitGroup* Upgrade(UnitGroup& dropped);
  void OnAttack();
  engine::Ref<UnitGroup> unitGroup;
  engine::Ref<GameStateManager> stateManager;
  engine::Ref<UnitManager> unitManager;
  engine::Ref<WindowsManager> windowsManager;
};

/// The delete cell: a squad dropped here is switched off for a refund.
class DeleteSlot : public Slot {
 public:
  void Refresh(UnitGroup& group, Slot& previousSlot) override;

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<Shop> shop;
};

}  // namespace game
