#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"

using namespace engine;

namespace {

// The generator belongs to the running engine: each test's own starts from the default seed.
class RandomTest : public ::testing::Test {
 protected:

  // A mix of every kind of draw, so any of them drifting shows up.
  static std::vector<float> Draws(uint32_t seed) {
    // Reseeding here makes the result depend on the seed alone, whatever was drawn before the
    // call.
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
      out.push_back(static_cast<float>(Random::Range(-50, 50)));
      out.push_back(Random::Range(-2.0f, 3.0f));
      out.push_back(Random::value());
      Vector3 p = Random::insideUnitSphere();
      out.insert(out.end(), {p.x, p.y, p.z});
      Quaternion q = Random::rotation();
      out.insert(out.end(), {q.w, q.x, q.y, q.z});
    }
    return out;
  }

  std::unique_ptr<Engine> eng = std::make_unique<Engine>();
};

}  // namespace

TEST_F(RandomTest, SameSeedSameSequence) {
  // The floats are compared exactly: the same seed must give equal values, not merely close ones.
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));

  Random::InitState(9);
  Random::Range(0, 10);
  // Taken after one draw, so restoring it must resume in mid-sequence and not from the seed.
  Random::State mark = Random::GetState();
  std::vector<int> first, replay;
  for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
  Random::SetState(mark);
  for (int i = 0; i < 10; ++i) replay.push_back(Random::Range(0, 1000));
  EXPECT_EQ(first, replay);
}

// What one engine drew does not carry over to the next.
TEST_F(RandomTest, EachEngineStartsFromTheDefaultSeed) {
  Random::InitState(99);
  Random::NextUInt();
  eng.reset();
  eng = std::make_unique<Engine>();
  const Random::State fresh = Random::GetState();
  Random::InitState(Random::DEFAULT_SEED);
  EXPECT_EQ(fresh, Random::GetState());
}

// Pinned outputs: a change of generator, seeding or arithmetic would break
// every recorded replay, so it has to show up here first.
TEST_F(RandomTest, SequenceIsPinnedAcrossMachines) {
  Random::InitState(1);
  const std::array<uint32_t, 5> raw = {0x650941ba, 0x54d30301, 0x25d2f321, 0x3fabdca9, 0x2ab8e0a6};
  for (uint32_t expected : raw) EXPECT_EQ(Random::NextUInt(), expected);

  Random::InitState(12345);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{53, 58, 47, 94, 29, 11, 33, 80}));

  // Seed 1 again, so these are the first two raw outputs above scaled to 0..1: 0x650941ba / 2^32
  // is about 0.39467.
  Random::InitState(1);
  EXPECT_EQ(Random::value(), 0.3946724832057953f);
  EXPECT_EQ(Random::value(), 0.3313448131084442f);
}

TEST_F(RandomTest, IntRangeStaysInMinToMaxExclusive) {
  struct Case {
    int min, maxExclusive;
  };
  // INT_MIN..INT_MAX spans 2^32 - 1 values, more than an int can hold, and {7, 8} leaves 7 as the
  // one valid result.
  const std::vector<Case> cases = {{0, 10}, {-5, 5}, {7, 8}, {INT_MIN, INT_MAX}, {INT_MAX - 3, INT_MAX}, {-3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.maxExclusive));
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.maxExclusive);
    }
  }

  // Every value comes up, both ends included, in roughly equal shares.
  std::array<int, 6> counts{};
  // Each value is expected 1000 times with a standard deviation of about 29, so 150 either way is
  // some five deviations.
  for (int i = 0; i < 6000; ++i) ++counts[static_cast<size_t>(Random::Range(0, 6))];
  for (int count : counts) {
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
}

TEST_F(RandomTest, DegenerateRangesGiveMin) {
  // A maxExclusive at or below min leaves nothing to choose from, and min itself comes back.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 3), 5);
  EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::Range(0.1f, 0.1f), 0.1f);
  for (int i = 0; i < 200; ++i) {
    // Swapped float ends still give a value between them, unlike the int overload, which returns
    // min.
    float v = Random::Range(3.0f, 1.0f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 3.0f);
  }
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
  struct Case {
    float min, maxInclusive;
  };
  // The last span is 6.8e38, above the largest float, so max - min taken in float would be
  // infinite.
  const std::vector<Case> cases = {{0.0f, 1.0f}, {-2.0f, 3.0f}, {0.1f, 0.3f}, {-3.4e38f, 3.4e38f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.maxInclusive));
    for (int i = 0; i < 2000; ++i) {
      float v = Random::Range(c.min, c.maxInclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.maxInclusive);
    }
  }
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 5000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // 5000 even draws should come within about 0.0002 of each end; hitting an end exactly is too
  // rare to demand.
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
}

TEST_F(RandomTest, GeometricDrawsKeepTheirShape) {
  // For even draws in the ball the mean of 2000 points is about 0.017 long, so the limit of 0.05
  // leaves room for chance.
  Vector3 sum = Vector3Zero();
  const int n = 2000;
  for (int i = 0; i < n; ++i) {
    Vector3 inside = Random::insideUnitSphere();
    ASSERT_LE(Magnitude(inside), 1.0f);
    sum += inside;
    ASSERT_LE(Magnitude(Random::insideUnitCircle()), 1.0f);
    ASSERT_NEAR(Magnitude(Random::onUnitSphere()), 1.0f, 1e-5f);
    // Dot(q, q) is the squared length, so 1 means a unit quaternion.
    Quaternion q = Random::rotation();
    ASSERT_NEAR(Dot(q, q), 1.0f, 1e-5f);
  }
  // Centred on the origin, not bunched in one octant.
  EXPECT_LT(Magnitude(sum / static_cast<float>(n)), 0.05f);
}
