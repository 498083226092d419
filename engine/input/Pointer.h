#pragma once
// The pointer (a finger or the mouse) as an action: a press that starts, moves
// (drag) and ends (cancelled, in the action's terms).  A front end or the
// headless driver feeds it; the operations queue and apply, in order, at the
// next frame's input step, first to the UI (EventSystem) and then to the
// action's listeners.
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/event/Event.h"
#include "engine/math/Math.h"

namespace engine {

class Pointer : public EngineSystem {
 public:
  static Pointer& Current();

  // --- fed by the front end, the driver and tests ---
  static void Press(Vector2 screen);
  static void MoveTo(Vector2 screen);
  static void Release();

  // --- read by the game ---
  static Vector2 position();
  static bool isPressed();

  /// The press began, at this screen position.
  Event<Vector2> started;
  /// The pointer moved while pressed.
  Event<Vector2> performed;
  /// The press ended, at this screen position.
  Event<Vector2> canceled;

  void OnInput() override;

 private:
  enum class Op { Press, Move, Release };
  struct Pending {
    Op op;
    Vector2 at;
  };
  std::vector<Pending> pending_;
  std::vector<Pending> applying_;  // the frame's operations while they apply
  Vector2 position_{0, 0};
  bool pressed_ = false;
};

}  // namespace engine
