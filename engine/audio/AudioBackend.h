#pragma once
// The engine's sound output.  There is no mixer on this machine, so the backend
// records every sound that starts; tests and the headless run read the record,
// a front end with a mixer plays from it.  Each Engine has its own backend
// (Engine::Module), so a new engine starts with an empty record, full listener
// volume and no pause.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Math.h"

namespace engine {

struct PlayedSound {
  std::string clip;
  /// Source volume x one-shot scale x listener volume; 0 when the source is
  /// muted or the listener volume is 0 (such sounds are still recorded).
  float volume = 0;
  float pitch = 1;
  /// World position of the source's transform when the sound started.
  Vector3 position{0, 0, 0};
  float spatialBlend = 0;
  bool oneShot = false;
  long frame = 0;
};

class AudioBackend : public EngineSystem {
 public:
  /// The running engine's backend.
  static AudioBackend& Current();

  /// Oldest entries are dropped past this many, so a long headless run stays small.
  static constexpr std::size_t MAX_RECORDED = 4096;

  void Record(PlayedSound sound);
  const std::vector<PlayedSound>& played() const { return played_; }
  /// Every sound recorded since the last Clear, including dropped ones.
  std::size_t playedCount() const { return playedCount_; }
  void Clear();

  float listenerVolume() const { return listenerVolume_; }
  /// Clamped to [0, 1]; a non-finite value counts as 0.
  void SetListenerVolume(float volume);
  bool listenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool paused) { listenerPaused_ = paused; }

 private:
  std::vector<PlayedSound> played_;
  std::size_t playedCount_ = 0;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
};

}  // namespace engine
