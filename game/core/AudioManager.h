#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/data/SoundSO.h"

namespace game {

/// Plays short positional sound effects; shots overlap.
class AudioManager : public engine::Component {
 public:
  static constexpr float MAX_DISTANCE = 150;

  void PlayEffect(const SoundSO& soundSO);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
