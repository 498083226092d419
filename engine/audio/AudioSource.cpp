/*
 * Starts, advances and ends the sounds of one source. Play and PlayOneShot ask CanPlay first, then
 * set up the playback state and pass a PlayedSound to the backend through Emit. Update moves the
 * clip position and the one-shot remainders by game time, and Stop, which OnDisable also calls,
 * clears both.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
float Unit(float v) { return std::isfinite(v) ? Clamp01(v) : 0.0f; }
}  // namespace

void AudioSource::SetVolume(float volume) { volume_ = Unit(volume); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Unit(blend); }

bool AudioSource::CanPlay(const AudioClip& what, const char* call) const {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning(Format("AudioSource.{0} on '{1}': the source is disabled", call, gameObject().name()));
    return false;
  }
  if (what.empty()) {
    Debug::LogWarning(Format("AudioSource.{0} on '{1}': no clip", call, gameObject().name()));
    return false;
  }
  return true;
}

void AudioSource::Emit(const AudioClip& what, float volumeScale, bool oneShot) {
  auto& backend = AudioBackend::Current();
  PlayedSound sound;
  sound.clip = what.name();
  // Worked out once, when the sound starts: volume 0.5, scale 0.5 and listener volume 0.8 record
  // 0.2.
  sound.volume = mute ? 0.0f : volume_ * volumeScale * backend.listenerVolume();
  sound.pitch = pitch;
  sound.position = transform().position();
  sound.spatialBlend = spatialBlend_;
  sound.oneShot = oneShot;
  sound.frame = Engine::Current().frameCount();
  backend.Record(std::move(sound));
}

void AudioSource::Play() {
  if (!CanPlay(clip, "Play")) return;
  playing_ = true;
  position_ = 0;
  // Update skips this frame, so a sound started before the source's own Update does not lose a
  // step it never played.
  startFrame_ = Engine::Current().frameCount();
  Emit(clip, 1.0f, false);
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClip& oneShotClip, float volumeScale) {
  if (!CanPlay(oneShotClip, "PlayOneShot")) return;
  oneShots_.push_back({oneShotClip.length(), Engine::Current().frameCount()});
  Emit(oneShotClip, Unit(volumeScale), true);
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (!isPlaying() || AudioBackend::Current().listenerPaused()) return;
  const long frame = Engine::Current().frameCount();
  // Direction is ignored: pitch -2 advances like 2, and a non-finite pitch holds the sound like
  // pitch 0.
  const double rate = std::isfinite(pitch) ? std::fabs(pitch) : 0.0;
  const double step = Engine::Current().deltaTime() * rate;

  if (playing_ && frame != startFrame_) {
    position_ += step;
    if (position_ >= clip.length()) {
      // A looping clip of length 0 has nothing to repeat.
      if (loop && clip.length() > 0) {
        // Keeps the overshoot so loops do not drift: a 2 s clip that reaches 2.5 goes on at 0.5.
        position_ = std::fmod(position_, static_cast<double>(clip.length()));
      } else {
        playing_ = false;
        position_ = 0;
      }
    }
  }
  for (auto& shot : oneShots_)
    if (frame != shot.startFrame) shot.remaining -= step;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
}

}  // namespace engine
