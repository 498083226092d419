#pragma once
// Key presses.  A front end or the headless driver presses keys; game code asks
// whether a key went down in this frame.
#include <set>

#include "engine/core/EngineSystem.h"

namespace engine {

enum class KeyCode { Space, Escape, Return, Backspace, A, D, S, W };

class Keyboard : public EngineSystem {
 public:
  /// Whether the key went down in this frame.
  static bool GetKeyDown(KeyCode key);
  /// Whether the key is held.
  static bool GetKey(KeyCode key);
  /// Presses the key; it counts as down from the next frame's input step.
  static void Press(KeyCode key);
  static void Release(KeyCode key);

  void OnInput() override;

 private:
  std::set<KeyCode> pressedPending_, releasedPending_, down_, held_;
};

}  // namespace engine
