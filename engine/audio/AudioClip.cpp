#include "engine/audio/AudioClip.h"

#include <cmath>
#include "engine/log/Debug.h"
#include "engine/resources/NamedTable.h"

namespace engine {

namespace {
using ClipTable = NamedTable<AudioClip>;
}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)), length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0) {}

void AudioClip::Register(std::string name, float lengthSeconds) {
  if (name.empty()) return;
  AudioClip clip(name, lengthSeconds);
  ClipTable::Set(std::move(name), std::move(clip));
}

bool AudioClip::Has(std::string_view name) { return ClipTable::Has(name); }

AudioClip AudioClip::Find(std::string_view name) {
  if (name.empty()) return {};
  if (const AudioClip* clip = ClipTable::Find(name)) return *clip;
  Debug::LogWarning(Format("AudioClip '{0}' not found", name));
  return {};
}

}  // namespace engine
