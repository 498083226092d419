/*
 * Checks the easing curves as plain functions from progress to eased value, with no engine
 * running. Some tests walk the whole Ease enum, so a curve added to it has its end points checked
 * without a new test, while the rules for InOut, Back, Elastic and Bounce curves go by the
 * enumerator's name. A table pins values at chosen points, and sampling in hundredths tests the
 * shape between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::EaseValue;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const auto& e : engine::EnumValues<Ease>()) {
    EXPECT_NEAR(EaseValue(e.value, 0), 0, 1e-5) << e.name;
    EXPECT_NEAR(EaseValue(e.value, 1), 1, 1e-5) << e.name;
  }
}

TEST(Ease, InOutCurvesPassHalfwayAtHalfTime) {
  for (const auto& e : engine::EnumValues<Ease>()) {
    if (e.name.starts_with("InOut")) {
      EXPECT_NEAR(EaseValue(e.value, 0.5f), 0.5f, 1e-5) << e.name;
    }
  }
}

// The values follow from the curves' formulas. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad
// at 0.25 is 2 * 0.0625 = 0.125, and InExpo at 0.5 is 2 to the power -5 = 0.03125. In and Out
// mirror each other: InBounce gives 1 - 0.765625 = 0.234375.
TEST(Ease, WorkedValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},        {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},       {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5) << engine::EnumName(c.ease) << " at " << c.t;
}

TEST(Ease, ProgressOutsideTheRangeIsClamped) {
  EXPECT_EQ(EaseValue(Ease::OutQuad, -0.5f), 0);
  // Unclamped, the formula would fall back here: 1 - (1 - 2) * (1 - 2) = 0.
  EXPECT_EQ(EaseValue(Ease::OutQuad, 2.0f), 1);
}

TEST(Ease, SmoothCurvesNeverTurnBackOrLeaveTheRange) {
  for (const auto& e : engine::EnumValues<Ease>()) {
    // These three families turn back or leave the range by their nature, so the checks below can't
    // hold for them.
    if (e.name.find("Back") != std::string::npos || e.name.find("Elastic") != std::string::npos ||
        e.name.find("Bounce") != std::string::npos)
      continue;
    float previous = 0;
    for (int i = 1; i <= 100; ++i) {
      float v = EaseValue(e.value, i / 100.0f);
      EXPECT_GE(v, previous - 1e-6f) << e.name << " turns back at " << i;
      EXPECT_LE(v, 1 + 1e-6f) << e.name;
      previous = v;
    }
  }
}

TEST(Ease, BackAndElasticOvershootAndBackHonoursTheOvershoot) {
  float outBackMax = 0, inBackMin = 0, outElasticMax = 0, inBackStrongMin = 0;
  for (int i = 0; i <= 100; ++i) {
    float t = i / 100.0f;
    outBackMax = std::max(outBackMax, EaseValue(Ease::OutBack, t));
    inBackMin = std::min(inBackMin, EaseValue(Ease::InBack, t));
    inBackStrongMin = std::min(inBackStrongMin, EaseValue(Ease::InBack, t, 4.0f));
    outElasticMax = std::max(outElasticMax, EaseValue(Ease::OutElastic, t));
    // No overshoot leaves the plain cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, t, 0), EaseValue(Ease::InCubic, t), 1e-5);
    EXPECT_NEAR(EaseValue(Ease::OutBack, t, 0), EaseValue(Ease::OutCubic, t), 1e-5);
  }
  EXPECT_GT(outBackMax, 1.05f);
  EXPECT_LT(inBackMin, -0.05f);
  EXPECT_LT(inBackStrongMin, inBackMin);
  EXPECT_GT(outElasticMax, 1.05f);
}

}  // namespace
