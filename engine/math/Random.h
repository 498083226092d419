#pragma once
// The game's one random source.  It is seeded (the executable takes the seed as
// an option) and uses its own generator and arithmetic, so a seed replays the
// same sequence on every machine and standard library.  Its state belongs to
// the running engine: each engine starts from DEFAULT_SEED.  Main thread only.
#include <array>
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Random {
 public:
  /// The generator's whole state; save it to replay a stretch of draws.
  struct State {
    std::array<uint32_t, 4> words{};
    bool operator==(const State&) const = default;
  };

  static constexpr uint32_t DEFAULT_SEED = 1;

  static void InitState(uint32_t seed);
  static State GetState();
  static void SetState(const State& state);

  /// A uniform integer in [min, maxExclusive); min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  /// A uniform float between min and maxInclusive, both ends included.
  static float Range(float min, float maxInclusive);
  /// A uniform float in [0, 1], both ends included.
  static float value();
  /// A uniform point in the unit ball.
  static Vector3 insideUnitSphere();
  /// A uniform point in the unit disc.
  static Vector2 insideUnitCircle();
  /// A uniform unit direction.
  static Vector3 onUnitSphere();
  /// A uniform random rotation.
  static Quaternion rotation();

  /// The raw 32-bit output of the generator.
  static uint32_t NextUInt();
};

}  // namespace engine
