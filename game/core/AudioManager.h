#pragma once
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"
#include "game/data/SoundSO.h"

namespace game {

/// Plays short positional sound effects; shots overlap.  The scene's one
/// sound service: the weapons get it injected.
class AudioManager : public Singleton<AudioManager> {
 public:
  static constexpr float MAX_DISTANCE = 150;

  void PlayEffect(const SoundSO& soundSO);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
