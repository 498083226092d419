#pragma once
// The ear of the scene (usually on the camera).  Its volume and pause are
// global: they apply to every source, and belong to the running engine.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  /// Master volume in [0, 1] (1 in a new engine).
  static float volume();
  static void SetVolume(float volume);
  /// While paused, playing sounds hold their place; new sounds still start
  /// (and are recorded) but do not advance until the pause ends.
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace engine
