#include "engine/math/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {

constexpr uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

constexpr uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// xoshiro128** wants well-mixed, not-all-zero words; SplitMix64 spreads the seed.
constexpr Random::State SeedState(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  Random::State state;
  state.words = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                 static_cast<uint32_t>(b >> 32)};
  if ((state.words[0] | state.words[1] | state.words[2] | state.words[3]) == 0) state.words[0] = 1;
  return state;
}

// Below this length a sample is too short to give a direction worth normalising.
constexpr float MIN_DIRECTION_SQR_LENGTH = 1e-4f;

float SignedUnit() { return Random::value() * 2.0f - 1.0f; }

// Draws one at a time: the order of a call's arguments is up to the compiler,
// and the sequence must not be.
Vector2 SignedUnit2() {
  float x = SignedUnit();
  float y = SignedUnit();
  return Vector2(x, y);
}

Vector3 SignedUnit3() {
  float x = SignedUnit();
  float y = SignedUnit();
  float z = SignedUnit();
  return Vector3(x, y, z);
}

// The running engine's generator.
struct Source {
  Random::State state = SeedState(Random::DEFAULT_SEED);
};

Random::State& Current() { return Engine::Current().Owned<Source>().state; }

}  // namespace

void Random::InitState(uint32_t seed) { Current() = SeedState(seed); }

Random::State Random::GetState() { return Current(); }

void Random::SetState(const State& state) {
  State& s = Current();
  s = state;
  if ((s.words[0] | s.words[1] | s.words[2] | s.words[3]) == 0) s = SeedState(DEFAULT_SEED);
}

uint32_t Random::NextUInt() {
  auto& s = Current().words;
  uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

// Lemire's multiply-and-reject: unbiased, and no modulo on the common path.
int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
  uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float min, float maxInclusive) {
  float t = value();
  // The weighted form cannot overflow; the clamp absorbs the last rounding step.
  float result = min * (1.0f - t) + maxInclusive * t;
  float lo = std::fmin(min, maxInclusive);
  float hi = std::fmax(min, maxInclusive);
  return Clamp(result, lo, hi);
}

float Random::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p = SignedUnit3();
    if (SqrMagnitude(p) <= 1.0f) return p;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p = SignedUnit2();
    if (SqrMagnitude(p) <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = SignedUnit3();
    float sqrLength = SqrMagnitude(p);
    if (sqrLength <= 1.0f && sqrLength >= MIN_DIRECTION_SQR_LENGTH) return p / std::sqrt(sqrLength);
  }
}

// A point uniform in the 4-ball, normalised, is a uniform rotation; rejection
// keeps it to exact arithmetic (no library sin/cos), so it replays everywhere.
Quaternion Random::rotation() {
  for (;;) {
    float w = SignedUnit();
    Vector3 v = SignedUnit3();
    float sqrLength = w * w + SqrMagnitude(v);
    if (sqrLength <= 1.0f && sqrLength >= MIN_DIRECTION_SQR_LENGTH) {
      float length = std::sqrt(sqrLength);
      return Quaternion(w / length, v.x / length, v.y / length, v.z / length);
    }
  }
}

}  // namespace engine
