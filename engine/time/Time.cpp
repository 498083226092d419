/*
 * Forwards clock queries and time scale changes to the current engine and stores no time itself,
 * so answers follow whichever engine is current. The fixed step is a constant and asks no engine.
 */
#include "engine/time/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::time() { return static_cast<float>(Engine::Current().time()); }
// Stays in double: at 131072 seconds a float can only step by 1/64 s, about a whole frame at 60
// per second.
double Time::timeAsDouble() { return Engine::Current().time(); }
float Time::deltaTime() { return static_cast<float>(Engine::Current().deltaTime()); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().unscaledDeltaTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtime()); }
double Time::realtimeAsDouble() { return Engine::Current().realtime(); }
float Time::timeScale() { return static_cast<float>(Engine::Current().timeScale()); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::fixedDeltaTime() { return FIXED_STEP; }
float Time::timeSinceLevelLoad() { return static_cast<float>(Engine::Current().timeSinceLevelLoad()); }
long Time::frameCount() { return Engine::Current().frameCount(); }

}  // namespace engine
