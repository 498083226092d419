/*
 * Checks how a Gradient turns a position into a color, and how a TrailRenderer gathers points as
 * its object moves and drops them again. The gradient test needs no engine. The trail tests share
 * a fixture that puts one renderer on a made object, and each step sets a position and then runs a
 * frame, after which the points are counted.
 */
#include <gtest/gtest.h>

#include "engine/render/Gradient.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::TrailRenderer;
using engine::Vector3;

void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(GradientTest, BlendsBetweenKeysAndHoldsOutsideThem) {
  Gradient g;
  ExpectColor(g.Evaluate(0.3f), Color::WHITE);  // no keys

  // Given out of order on purpose.
  g.SetKeys({{Color::BLUE, 0.8f}, {Color::RED, 0.2f}}, {{0, 1}, {1, 0}});
  struct Case {
    float t;
    Color expected;
  };
  // Color and alpha have separate keys: red at 0.2 to blue at 0.8, and alpha 1 at 0 to alpha 0 at
  // 1. So 0.2 is pure red with alpha already down to 0.8, and 0.5 is an even mix with alpha 0.5.
  // Past the last keys the end value holds, so 7.0 reads like 1.0.
  for (const Case& c : {Case{0.0f, Color(1, 0, 0, 1)}, Case{0.2f, Color(1, 0, 0, 0.8f)},
                        Case{0.5f, Color(0.5f, 0, 0.5f, 0.5f)}, Case{0.8f, Color(0, 0, 1, 0.2f)},
                        Case{1.0f, Color(0, 0, 1, 0)}, Case{7.0f, Color(0, 0, 1, 0)}}) {
    SCOPED_TRACE(c.t);
    ExpectColor(g.Evaluate(c.t), c.expected);
  }

  g.mode = engine::GradientMode::Fixed;
  ExpectColor(g.Evaluate(0.5f), Color(0, 0, 1, 0));   // the next key of each
  // The next color key is red at 0.2, but the alpha key at 0 is already passed, so alpha comes
  // from the one at 1.
  ExpectColor(g.Evaluate(0.1f), Color(1, 0, 0, 0.0f));
}

class TrailRendererTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    auto& g = Make("shell");
    trail = &g.AddComponent<TrailRenderer>();
    trail->time = 0.1f;  // six frames at 60 per second
    trail->minVertexDistance = 0.5f;
  }
  void MoveAndFrame(Vector3 p) {
    trail->transform().SetPosition(p);
    Frame();
  }
  // Not owned; it points at the component that SetUp adds before each test body.
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, LaysPointsAsItMovesAndDropsThemWithAge) {
  MoveAndFrame({0, 0, 0});
  MoveAndFrame({0, 0, 0.2f});  // too close to the last point
  MoveAndFrame({0, 0, 1});
  // The first point is only a few frames old here, so it has not yet aged out.
  ASSERT_EQ(trail->positionCount(), 2);
  EXPECT_EQ(trail->GetPosition(0), Vector3(0, 0, 0));
  EXPECT_EQ(trail->GetPosition(1), Vector3(0, 0, 1));

  // Standing still lays nothing; the old points age out.
  Advance(0.2);
  // 0.2 s is twice the trail's time of 0.1 s.
  EXPECT_EQ(trail->positionCount(), 0);

  trail->emitting = false;
  MoveAndFrame({0, 0, 5});
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = true;
  // Emitting again starts with a single point; nothing was stored for the stretch moved while it
  // was off.
  MoveAndFrame({0, 0, 6});
  EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(TrailRendererTest, ClearDropsThePointsAndWidthRunsFromStartToEnd) {
  MoveAndFrame({0, 0, 0});
  MoveAndFrame({0, 0, 1});
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_EQ(trail->clearCount(), 1u);
  // The object has not moved since Clear, but with no last point left the minimum distance does
  // not hold the new one back.
  MoveAndFrame({0, 0, 1});
  EXPECT_EQ(trail->positionCount(), 1);  // starts again where it is, no streak

  trail->startWidth = 2;
  trail->endWidth = 0;
  EXPECT_FLOAT_EQ(trail->WidthAt(0), 2);
  // A quarter of the way from 2 to 0: 2 - 2 * 0.25 = 1.5.
  EXPECT_FLOAT_EQ(trail->WidthAt(0.25f), 1.5f);
  EXPECT_FLOAT_EQ(trail->WidthAt(1), 0);
}

}  // namespace
