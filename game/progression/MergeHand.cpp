/*
 * Shows and hides the hand by switching its mesh renderer, driven by events of the tutorial and
 * the slot. Awake() finds the components and starts hidden; Start() connects the slot.
 */
#include "game/progression/MergeHand.h"

#include "engine/di/Container.h"
#include "game/progression/TutorialManager.h"

namespace game {

void MergeHand::Inject(engine::Container& c) { tutorialManager = c.Resolve<TutorialManager>(); }

void MergeHand::Awake() {
  meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
  slot = GetComponentInParent<Slot>();
  Hide();
  if (tutorialManager) tutorialManager->ShowMergeHand.Subscribe(*this, &MergeHand::OnShowMergeHand);
}

void MergeHand::Start() {
  if (!slot) return;
  slot->GetUnitFromSlot.Subscribe(*this, &MergeHand::Hide);
  if (!tutorialManager || tutorialManager->IsTutorEnd()) return;
  slot->MergeEvent.Subscribe(*this, &MergeHand::HideOnMerge);
  // The manager is the subscriber here, so a merge in this slot calls its MergeStep(); once the
  // tutorial has ended neither merge listener is added.
  slot->MergeEvent.Subscribe(*tutorialManager, &TutorialManager::MergeStep);
}

void MergeHand::OnShowMergeHand() {
  // Owner-bound: a scene reload within the second cancels it with the hand.
  DelayCall(SHOW_DELAY_MS, [this] {
    // Checked when the delay ends, not when the tutorial asks, because the squad may have been
    // moved or merged meanwhile.
    if (!slot || !meshRenderer) return;
    const UnitGroup* group = slot->Group();
    if (slot->GetSlotState() == SlotState::Busy && group && !group->IsPlayer()) meshRenderer->SetEnabled(true);
  });
}

void MergeHand::Hide() {
  if (meshRenderer) meshRenderer->SetEnabled(false);
}

}  // namespace game
