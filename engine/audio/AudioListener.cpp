/*
 * Forwards the listener's static volume and pause calls to the current engine's audio backend,
 * which keeps both values, so they need no listener instance.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioBackend.h"

namespace engine {

float AudioListener::volume() { return AudioBackend::Current().listenerVolume(); }
void AudioListener::SetVolume(float volume) { AudioBackend::Current().SetListenerVolume(volume); }
bool AudioListener::pause() { return AudioBackend::Current().listenerPaused(); }
void AudioListener::SetPause(bool paused) { AudioBackend::Current().SetListenerPaused(paused); }

}  // namespace engine
