#pragma once
#include "engine/event/Event.h"
#include "engine/math/Math.h"
#include "game/core/Singleton.h"

namespace game {

class Joystick;

/// Turns the pointer action's press and release into the touch state the
/// drag manager, the cameras, the crosshair and the bonus gun read, with a
/// per-frame drag delta.
class InputHandler : public Singleton<InputHandler> {
 public:
  float _sensitivity = 0.1f;
  engine::Ref<Joystick> joystick;
  /// The pointer's movement since the last frame, scaled.
  engine::Vector3 UpdateDragDelta{0, 0, 0};

  engine::Event<> OnTouchStarted;
  engine::Event<> OnTouchReleased;

  bool TouchStarted() const { return touchStarted; }
  bool TouchReleased() const { return touchReleased; }
  bool TouchDrag() const { return isDragging; }
  engine::Vector3 TouchPosition() const;
  Joystick* GetJoystick() const { return joystick.get(); }

  void StartDragging();
  void EndDragging();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine SetDraggingNextFrame();

  bool touchStarted = false;
  bool touchReleased = false;
  bool isDragging = false;
  engine::Vector3 _lastFrameTouchPosition{0, 0, 0};
  float canvasScale = 1;
  engine::RoutineHandle draggingRoutine;
  engine::ScopedConnection started, canceled;
};

}  // namespace game
