#pragma once
// Read-only view of the running engine's clocks, for game code.
namespace engine {

class Time {
 public:
  /// Game time in seconds: scaled, counted since start and across scene loads.
  static float time();
  static double timeAsDouble();
  /// Game-time length of this frame (the fixed step inside FixedUpdate).
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static double realtimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static float timeSinceLevelLoad();
  static long frameCount();

  static constexpr float FIXED_STEP = 0.02f;
  /// A frame longer than this (a hitch) counts as this long in game time.
  static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;
};

}  // namespace engine
