#include "game/board/Slot.h"

#include "engine/core/Engine.h"
#include "game/board/Shop.h"
#include "game/board/SlotManager.h"
#include "game/core/GameStateManager.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/core/WindowsManager.h"

namespace game {

void Slot::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  unitManager = c.Resolve<UnitManager>();
  windowsManager = c.Resolve<WindowsManager>();
}

void Slot::Awake() {
  slotManager = GetComponentInParent<SlotManager>();
  if (auto* state = stateManager.get()) state->AttackStarted.Subscribe(*this, [this] { OnAttack(); });
}

void Slot::Start() {}

void Slot::InitSlot(SlotState state) {
  slotState = state;
  if (state == SlotState::Locked) {
    if (lockedRenderer) lockedRenderer->SetEnabled(true);
    return;
  }
  unitGroup = nullptr;
  for (UnitGroup* g : GetComponentsInChildren<UnitGroup>())
    if (g->gameObject().activeInHierarchy()) {
      unitGroup = g;
      break;
    }
  slotState = unitGroup ? SlotState::Busy : SlotState::Empty;
  ChangeColor(unitGroup ? ColorState::Busy : ColorState::Empty);
  if (lockedRenderer) lockedRenderer->SetEnabled(false);
}

void Slot::SetToPosition(UnitGroup& group) {
  unitGroup = &group;
  group.transform().SetParent(&transform());
  group.transform().SetPosition(transform().position());
  slotState = SlotState::Busy;
  ChangeColor(ColorState::Busy);
}

void Slot::AddGroupToSlot(UnitGroup& group) {
  InitSlot(SlotState::Busy);
  SetToPosition(group);
  if (slotManager) slotManager->DisableSlotsFX();
}

UnitGroup* Slot::GetGroupFromSlot() {
  GetUnitFromSlot();
  DisableMergeFX();
  return unitGroup.get();
}

void Slot::ClearSlot() {
  unitGroup = nullptr;
  slotState = SlotState::Empty;
  ChangeColor(ColorState::Empty);
  if (slotManager) slotManager->RefreshSlots(*this, nullptr, SlotState::Empty, index, false);
}

void Slot::Return(UnitGroup& group) {
  SetToPosition(group);
  if (slotManager) slotManager->RefreshSlots(*this, &group, SlotState::Busy, index, true);
}

void Slot::Refresh(UnitGroup& group, Slot& previousSlot) {
  if (slotManager) slotManager->DisableSlotsFX();
  if (slotState == SlotState::Busy && unitGroup) {
    UnitGroup& resident = *unitGroup;
    if (resident.unitType == group.unitType && resident.currentLevel < resident.maxLevel &&
        resident.currentLevel == group.currentLevel) {
      if (UnitGroup* merged = Upgrade(group)) {
        if (slotManager) slotManager->RefreshSlots(*this, merged, SlotState::Busy, index, true);
        return;
      }
    } else {
      // A swap: the resident moves to the cell the squad came from; both cells
      // are written in the one save below, never one squad in two cells.
      previousSlot.SetToPosition(resident);
      if (slotManager) slotManager->RefreshSlots(previousSlot, &resident, SlotState::Busy, previousSlot.index, false);
    }
  }
  SetToPosition(group);
  if (slotManager) slotManager->RefreshSlots(*this, &group, SlotState::Busy, index, true);
}

UnitGroup* Slot::Upgrade(UnitGroup& dropped) {
  UnitGroup* resident = unitGroup.get();
  UnitManager* units = unitManager.get();
  if (!resident || !units) return nullptr;
  const UnitType t = resident->unitType;
  const int recordedLevel = slotManager ? slotManager->RecordedLevel(index) : resident->currentLevel;
  dropped.SwitchOff();
  resident->SwitchOff();
  SquadTemplate squad = units->GetUnitGroupPrefab(static_cast<int>(t), dropped.currentLevel);
  engine::GameObject* made = gameObject().scene()->container().InstantiateTemplate(
      squad.name, &transform(), transform().position(), engine::QuaternionIdentity());
  UnitGroup* merged = made ? made->GetComponent<UnitGroup>() : nullptr;
  if (!merged) return nullptr;
  merged->SetLevel(recordedLevel + 1);
  SetToPosition(*merged);
  if (auto* windows = windowsManager.get())
    windows->SwapWindowToCardUpgrade(WindowType::UnitCard, t, merged->currentLevel, false, merged->UnitStats);
  DisableMergeFX();
  MergeEvent(*this);
  return merged;
}

void Slot::ChangeColor(ColorState state) {
  if (!meshRenderer) return;
  engine::Color c = state == ColorState::Busy ? busy : state == ColorState::Highlighted ? highLighted : empty;
  meshRenderer->material().SetColor(engine::Material::TINT_COLOR, c);
}

void Slot::EnableMergeFX() {
  if (mergeFx && !mergeFx->isPlaying()) mergeFx->Play();
}

void Slot::DisableMergeFX() {
  if (mergeFx) mergeFx->Stop();
}

void Slot::OnAttack() {
  if (meshRenderer) meshRenderer->SetEnabled(false);
  if (lockedRenderer) lockedRenderer->SetEnabled(false);
  DisableMergeFX();
  slotState = SlotState::Locked;
}

void DeleteSlot::Inject(engine::Container& c) {
  Slot::Inject(c);
  shop = c.Resolve<Shop>();
}

void DeleteSlot::Start() {
  Slot::Start();
  // Not one of the board's cells, so the board's load never sets it up:
  // it always takes drops and shows no lock.
  InitSlot(SlotState::Empty);
}

void DeleteSlot::Refresh(UnitGroup& group, Slot& previousSlot) {
  if (slotManager) slotManager->DisableSlotsFX();
  if (group.unitType == UnitType::Player) {
    previousSlot.Refresh(group, previousSlot);
    return;
  }
  group.SwitchOff();
  // The pick-up left the squad in the saved record; now it is gone for good.
  // The board is written before the refund, so a run killed between the two
  // writes loses the refund rather than keeping both the squad and its price.
  if (slotManager) slotManager->Save();
  if (shop) shop->ReturnUnitPrise();
}

}  // namespace game
