#pragma once
// Plays clips from a point in the scene.  Every sound that starts is recorded
// by the engine's AudioBackend.
//
// Timing: playback runs on game time scaled by |pitch|.  A clip lasts
// length / |pitch| seconds of game time, counted from the frame after it
// started; it holds while the listener is paused, at time scale 0 and at
// pitch 0.  Switching the source or its object off stops everything it plays.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace engine {

SF_ENUM(AudioRolloffMode, Logarithmic = 0, Linear = 1, Custom = 2)

class AudioSource : public Component {
 public:
  AudioClip clip;
  float pitch = 1;
  bool loop = false;
  /// Plays `clip` each time the source is switched on (when a clip is set).
  bool playOnAwake = true;
  /// A muted source still plays (and records) at volume 0.
  bool mute = false;
  // Distances and rolloff are for a front end's 3D mix; nothing here uses them.
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

  float volume() const { return volume_; }
  /// Clamped to [0, 1]; a non-finite value counts as 0.
  void SetVolume(float volume);
  /// 0 is flat 2D sound, 1 fully 3D; clamped to [0, 1].
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);

  /// Starts `clip` from the beginning (restarting it if it plays).  A source
  /// that is switched off, or has no clip, plays nothing and logs a warning.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Plays `oneShotClip` once over whatever this source already plays;
  /// volumeScale is clamped to [0, 1].  Same rules as Play for a switched-off
  /// source or an empty clip.
  void PlayOneShot(const AudioClip& oneShotClip, float volumeScale = 1);
  /// The clip or any one-shot is still sounding.
  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  /// Seconds into the current clip (0 when it is not playing).
  float time() const { return playing_ ? static_cast<float>(position_) : 0.0f; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct OneShot {
    double remaining;  // clip seconds still to play
    long startFrame;
  };
  bool CanPlay(const AudioClip& what, const char* call) const;
  void Emit(const AudioClip& what, float volumeScale, bool oneShot);

  float volume_ = 1;
  float spatialBlend_ = 0;
  bool playing_ = false;
  double position_ = 0;
  long startFrame_ = -1;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
