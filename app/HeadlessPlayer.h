#pragma once
// Plays the game the way a person would: it looks at what is on screen and
// presses there, through the pointer input only.  It never calls game code.
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace app {

struct PlayerOptions {
  bool acceptTerms = true;  // press the terms screen's accept button
};

class HeadlessPlayer {
 public:
  explicit HeadlessPlayer(PlayerOptions options) : options_(options) {}

  /// Looks at the screen and queues this frame's pointer input.
  void BeforeFrame();

 private:
  /// The screen centre of a pressable, visible button of that name, if any.
  static bool FindButton(const std::string& name, engine::Vector2& at);
  /// A tap: press now, release on the next frame.
  void Tap(engine::Vector2 at);

  PlayerOptions options_;
  bool releasePending_ = false;
};

}  // namespace app
