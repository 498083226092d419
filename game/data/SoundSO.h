#pragma once
#include <string>

namespace game {

/// One sound effect (content: sounds.json).
struct SoundSO {
  std::string soundName;  // label only
  std::string clip;       // the clip's name
  float volume = 1;       // 0..1
  float pitch = 1;        // 0.1..3
  int priority = 128;     // not read by the game
  bool loop = false;      // not read by the game
};

}  // namespace game
