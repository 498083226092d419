/*
 * Keeps the running engine's clips by name and hands out copies, so a clip already held doesn't
 * change when its name is registered again.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
struct ClipTable {
  std::map<std::string, AudioClip, std::less<>> byName;
};
std::map<std::string, AudioClip, std::less<>>& Registry() { return Engine::Current().Owned<ClipTable>().byName; }
}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)), length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0) {}

void AudioClip::Register(std::string name, float lengthSeconds) {
  if (name.empty()) return;
  // Copies the name, because the next line moves the original into the map as its key.
  AudioClip clip(name, lengthSeconds);
  Registry().insert_or_assign(std::move(name), std::move(clip));
}

bool AudioClip::Has(std::string_view name) { return Registry().contains(name); }

AudioClip AudioClip::Find(std::string_view name) {
  // Returns before the lookup so that "no clip" never logs a warning.
  if (name.empty()) return {};
  auto it = Registry().find(name);
  if (it != Registry().end()) return it->second;
  Debug::LogWarning(Format("AudioClip '{0}' not found", name));
  return {};
}

void AudioClip::ClearRegistry() {
  if (Engine::TryCurrent()) Registry().clear();  // without an engine there is no table
}

}  // namespace engine
