#include <gtest/gtest.h>

#include <limits>

#include "game/battle/fighters/AnimationCurve.h"

namespace {

using game::AnimationCurve;

struct Sample {
  float time, value;
};

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    AnimationCurve curve;
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      {"empty", AnimationCurve(), {{-1, 0}, {0.5f, 0}}},
      {"one key", AnimationCurve({{0.5f, 3, 0, 0}}), {{0, 3}, {2, 3}}},
      {"line", AnimationCurve::Linear(0, 0, 2, 4), {{-1, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {3, 4}}},
      {"arc", AnimationCurve::Arc(2), {{0, 0}, {0.25f, 1.5f}, {0.5f, 2}, {0.75f, 1.5f}, {1, 0}, {1.05f, 0}}},
      // Flat tangents: the smoothstep 3s^2 - 2s^3.
      {"ease", AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}), {{0.25f, 0.15625f}, {0.5f, 0.5f}}},
      {"step", AnimationCurve({{0, 1, 0, inf}, {1, 5, 0, 0}}), {{0.5f, 1}, {0.99f, 1}, {1, 5}}},
      {"keys out of order", AnimationCurve({{1, 4, 0, 0}, {0, 0, 0, 0}}), {{0.5f, 2}}},
  };
  for (const Case& c : cases)
    for (const Sample& s : c.samples) EXPECT_NEAR(c.curve.Evaluate(s.time), s.value, 1e-5f) << c.what << " at " << s.time;
}

TEST(AnimationCurveTest, AKeyAtAnExistingTimeReplacesIt) {
  AnimationCurve curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_EQ(curve.AddKey({1, 3, 0, 0}), 1);
  EXPECT_EQ(curve.length(), 2);
  EXPECT_EQ(curve.Evaluate(1), 3);
  EXPECT_EQ(curve.AddKey({0.5f, 7, 0, 0}), 1);
  EXPECT_EQ(curve.keys()[1].value, 7);
}

}  // namespace
