/*
 * Converts pointer events into flags that others poll, while Update samples the position for the
 * drag delta. Press and release set opposite flags, and TouchReleased then stays true until the
 * next press.
 */
#include "game/board/InputHandler.h"

#include "engine/core/GameObject.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"

namespace game {

void InputHandler::OnEnable() {
  auto& pointer = engine::Pointer::Current();
  started = pointer.started.Subscribe(*this, [this](engine::Vector2) { StartDragging(); });
  canceled = pointer.canceled.Subscribe(*this, [this](engine::Vector2) { EndDragging(); });
}

void InputHandler::OnDisable() {
  started.Disconnect();
  canceled.Disconnect();
}

void InputHandler::Start() {
  if (auto* canvas = GetComponentInChildren<engine::Canvas>()) canvasScale = canvas->EffectiveScaleFactor();
}

engine::Vector3 InputHandler::TouchPosition() const {
  // After release this is the position last sampled by Update, which is where DragManager looks
  // for the drop cell.
  if (!touchStarted) return _lastFrameTouchPosition;
  engine::Vector2 p = engine::Pointer::position();
  return {p.x, p.y, 0};
}

void InputHandler::StartDragging() {
  touchStarted = true;
  touchReleased = false;
  OnTouchStarted();
  draggingRoutine.Stop();
  draggingRoutine = StartRoutine(SetDraggingNextFrame());
}

engine::Routine InputHandler::SetDraggingNextFrame() {
  // The wait keeps TouchDrag false at the moment of the press itself.
  co_await engine::NextFrame{};
  isDragging = true;
}

void InputHandler::EndDragging() {
  touchStarted = false;
  touchReleased = true;
  OnTouchReleased();
  isDragging = false;
  // A release before the next frame must cancel the pending routine, or isDragging would turn true
  // with no finger down.
  draggingRoutine.Stop();
}

void InputHandler::Update() {
  if (!touchStarted) {
    UpdateDragDelta = {0, 0, 0};
    return;
  }
  // At scale 1.5 and sensitivity 0.1, a move of 30 pixels gives a delta of 2.
  engine::Vector2 p = engine::Pointer::position();
  engine::Vector3 now{p.x, p.y, 0};
  // A zero scale factor cannot occur (EffectiveScaleFactor), so no division by zero.
  UpdateDragDelta = (now - _lastFrameTouchPosition) / canvasScale * _sensitivity;
  _lastFrameTouchPosition = now;
}

}  // namespace game
