/*
 * Stores started sounds and the listener's volume for the running engine.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace engine {

AudioBackend& AudioBackend::Current() { return Engine::Current().Module<AudioBackend>(); }

void AudioBackend::Record(PlayedSound sound) {
  // Drops half at once, so the shifting is rare: a full record of 4096 becomes 2049 after the
  // push.
  if (played_.size() >= MAX_RECORDED) played_.erase(played_.begin(), played_.begin() + MAX_RECORDED / 2);
  played_.push_back(std::move(sound));
  ++playedCount_;
}

void AudioBackend::Clear() {
  played_.clear();
  playedCount_ = 0;
}

void AudioBackend::SetListenerVolume(float volume) {
  listenerVolume_ = std::isfinite(volume) ? Clamp01(volume) : 0.0f;
}

}  // namespace engine
