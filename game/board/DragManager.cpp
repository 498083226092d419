#include "game/board/DragManager.h"

#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/board/InputHandler.h"
#include "game/board/Slot.h"
#include "game/core/GameStateManager.h"

namespace game {

void DragManager::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  inputHandler = c.Resolve<InputHandler>();
}

Slot* DragManager::SlotUnderTouch() const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !inputHandler) return nullptr;
  engine::Vector3 touch = inputHandler->TouchPosition();
  engine::Vector3 nearPoint = cam->ScreenToWorldPoint({touch.x, touch.y, cam->nearClipPlane});
  engine::Vector3 farPoint = cam->ScreenToWorldPoint({touch.x, touch.y, cam->farClipPlane});
  engine::RaycastHit hit;
  // The direction runs from the near to the far plane under the same screen point, so the ray
  // follows the camera's view through the finger.
  if (!engine::Physics::Raycast(nearPoint, farPoint - nearPoint, hit, engine::FLOAT_INFINITY, layerMask)) return nullptr;
  return hit.collider ? hit.collider->GetComponent<Slot>() : nullptr;
}

void DragManager::Carry() {
  engine::Camera* cam = engine::Camera::main();
  UnitGroup* group = selectedGroup.get();
  if (!cam || !group) return;
  engine::Vector3 touch = inputHandler->TouchPosition();
  // The squad's own screen depth is reused to turn the finger's pixel into a world point; the
  // height is then replaced by CARRY_HEIGHT.
  float depth = cam->WorldToScreenPoint(group->transform().position()).z;
  engine::Vector3 world = cam->ScreenToWorldPoint({touch.x, touch.y, depth});
  group->transform().SetPosition({world.x, CARRY_HEIGHT, world.z});
}

void DragManager::Update() {
  if (!inputHandler) return;
  switch (currentDragState) {
    case State::Empty: {
      // TouchStarted stays true while the finger is down, so a finger that slides onto a busy cell
      // also picks up its squad.
      if (!inputHandler->TouchStarted() || !stateManager ||
          stateManager->CurrentState() != GameState::PrepareToBattle)
        return;
      Slot* slot = SlotUnderTouch();
      if (!slot || slot->GetSlotState() != SlotState::Busy) return;
      UnitGroup* group = slot->GetGroupFromSlot();
      if (!group) return;
      selectedGroup = group;
      previousSlot = slot;
      carrying = true;
      // ClearSlot calls RefreshSlots on the board, so carrying and both references are set first:
      // Carried and CarriedFrom must already name the squad and its cell.
      slot->ClearSlot();
      currentDragState = State::Busy;
      break;
    }
    case State::Busy: {
      Carry();
      if (!inputHandler->TouchReleased()) return;
      // The squad lands now: from here the record follows the cells again.
      carrying = false;
      currentDragState = State::FinishDragging;
      UnitGroup* group = selectedGroup.get();
      Slot* origin = previousSlot.get();
      // The state has already advanced, so even if the squad or its cell has gone, the next frame
      // still resets the drag.
      if (!group || !origin) return;
      Slot* target = SlotUnderTouch();
      if (target && target->GetSlotState() != SlotState::Locked)
        target->Refresh(*group, *origin);
      else
        origin->Return(*group);
      break;
    }
    case State::FinishDragging:
      selectedGroup = nullptr;
      previousSlot = nullptr;
      currentDragState = State::Empty;
      break;
  }
}

}  // namespace game
