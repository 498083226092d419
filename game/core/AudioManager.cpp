#include "game/core/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace game {

void AudioManager::Awake() {
  Singleton::Awake();
  auto& source = gameObject().AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  source.maxDistance = MAX_DISTANCE;
  source.SetSpatialBlend(1);
  source.rolloffMode = engine::AudioRolloffMode::Linear;
  audioSource = &source;
}

void AudioManager::PlayEffect(const SoundSO& soundSO) {
  if (!audioSource || !audioSource->isActiveAndEnabled()) return;
  audioSource->SetVolume(soundSO.volume);
  audioSource->pitch = soundSO.pitch;
  audioSource->PlayOneShot(engine::AudioClip::Find(soundSO.clip));
}

}  // namespace game
