#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"

namespace {

using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Screen;
using engine::Vector2;

// Compares with a tolerance, because the mapping divides by scales and projects through a camera,
// and floats rarely come out exact.
void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class RectTransformUtilityTest : public testing_support::EngineTest {
 protected:

  RectTransform& CanvasRoot(float scale, engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay) {
    auto& g = Make("canvas");
    auto& canvas = g.AddComponent<engine::Canvas>();
    canvas.scaleFactor = scale;
    canvas.renderMode = mode;
    return g.AddComponent<RectTransform>();
  }
  static RectTransform& Child(RectTransform& parent, const char* name) {
    return parent.gameObject().CreateChild(name).AddComponent<RectTransform>();
  }
  static Vector2 Local(RectTransform& rect, Vector2 screen, engine::Camera* cam = nullptr) {
    // Starts from values no test expects. A refused mapping does not stop the test, so this makes
    // the comparison that follows fail as well.
    Vector2 local(-999, -999);
    EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, cam, local));
    return local;
  }
};

struct Case {
  Vector2 screen;
  Vector2 local;
};

TEST_F(RectTransformUtilityTest, CentredRectUnderACanvasScaledByTwo) {
  auto& root = CanvasRoot(2);
  auto& centred = Child(root, "centred");
  centred.SetSizeDelta(Vector2(200, 100));
  centred.SetAnchoredPosition(Vector2(50, -100));  // on screen: 440..840 x 660..860
  // The pivot is at 640, 760 and a unit is 2 pixels wide: 440 gives (440 - 640) / 2 = -100. The
  // last point lies outside the rect and still maps, so mapping is not a hit test.
  for (const Case& c : {Case{{640, 760}, {0, 0}}, Case{{440, 660}, {-100, -50}}, Case{{840, 860}, {100, 50}},
                        Case{{0, 0}, {-320, -380}}}) {
    SCOPED_TRACE(engine::ToString(c.screen));
    ExpectNear(Local(centred, c.screen), c.local);
  }
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(centred, {441, 661}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(centred, {840, 760}));  // far edge is outside
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(centred, {0, 0}));

  // A mirrored element reads mirrored local points about the same pivot.
  centred.SetLocalScale({-1, 0.5f, 1});
  // The x scale is 2 * -1, so 100 pixels to the right read as -50.
  ExpectNear(Local(centred, {740, 760}), {-50, 0});
  // The y scale is 2 * 0.5 = 1, so 50 pixels up are 50 units.
  ExpectNear(Local(centred, {640, 810}), {0, 50});
}

TEST_F(RectTransformUtilityTest, StretchedRectAndPivotOffsets) {
  auto& root = CanvasRoot(2);
  auto& stretched = Child(root, "stretched");
  stretched.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  stretched.SetSizeDelta(Vector2(-20, -40));  // on screen: 20..1060 x 40..1880
  ExpectNear(Local(stretched, {540, 960}), {0, 0});
  ExpectNear(Local(stretched, {20, 40}), {-260, -460});
  // The far corner is 520 pixels right of the centre and 920 above it, halved by the canvas scale
  // to 260 and 460.
  ExpectNear(Local(stretched, {1060, 1880}), {260, 460});

  // With the pivot at the bottom-left the size delta is all taken off the
  // top and right: the element now covers 0..1040 x 0..1840.
  stretched.SetPivot(Vector2(0, 0));
  // Local points count from the pivot, which now sits on the screen's corner.
  ExpectNear(Local(stretched, {0, 0}), {0, 0});
  ExpectNear(Local(stretched, {540, 960}), {270, 480});

  // A scaled child pinned to the stretched element's top-right corner.
  auto& badge = Child(stretched, "badge");
  badge.SetAnchors(Vector2(1, 1), Vector2(1, 1));
  badge.SetSizeDelta(Vector2(40, 40));
  badge.SetLocalScale({2, 2, 1});
  ExpectNear(Local(badge, {1040, 1840}), {0, 0});
  // Canvas scale 2 times the badge's own 2: (1000 - 1040) / 4 = -10.
  ExpectNear(Local(badge, {1000, 1840}), {-10, 0});  // 4 pixels per unit
}

TEST_F(RectTransformUtilityTest, ACameraCanvasMapsLikeAnOverlay) {
  auto& cam = Make("cam").AddComponent<engine::Camera>();
  auto& root = CanvasRoot(2, engine::RenderMode::ScreenSpaceCamera);
  auto& centred = Child(root, "centred");
  centred.SetSizeDelta(Vector2(200, 100));
  ExpectNear(Local(centred, {640, 960}, &cam), {50, 0});
  // The result must not depend on the camera: (640 - 540) / 2 = 50 with one and without.
  ExpectNear(Local(centred, {640, 960}, nullptr), {50, 0});
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(centred, {540, 960}, &cam));
}

TEST_F(RectTransformUtilityTest, RefusesWhatCannotBeMapped) {
  Vector2 local(7, 7);
  auto& loose = Make("loose").AddComponent<RectTransform>();
  // Without a canvas above it the rect has no place on the screen.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(loose, {1, 1}, nullptr, local));

  auto& root = CanvasRoot(1);
  auto& flat = Child(root, "flat");
  // A zero scale squashes the width to nothing, so no local x can be worked out from a screen x.
  flat.SetLocalScale({0, 1, 1});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(flat, {1, 1}, nullptr, local));
  EXPECT_EQ(local, Vector2(7, 7));
}

TEST_F(RectTransformUtilityTest, AWorldCanvasIsHitThroughTheCamera) {
  auto& cam = Make("cam").AddComponent<engine::Camera>();
  // With 90 degrees the visible height is twice the depth, and the width follows from the aspect:
  // 20 * 1080 / 1920 = 11.25.
  cam.fieldOfView = 90;
  auto& root = CanvasRoot(1, engine::RenderMode::WorldSpace);
  root.SetSizeDelta(Vector2(1000, 1000));
  root.transform().SetPosition({0, 0, 10});
  root.transform().SetLocalScale({0.01f, 0.01f, 0.01f});

  // At depth 10 the screen is 11.25 x 20 world units.
  ExpectNear(Local(root, {540, 960}, &cam), {0, 0});
  // Halfway from the centre to the screen's corner is 2.8125 x 5 world units, and dividing by the
  // scale of 0.01 gives 281.25 and 500.
  ExpectNear(Local(root, {810, 1440}, &cam), {281.25f, 500});
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(root, {540, 960}, &cam));
  // 1900 is about 979 units above the centre, past the canvas half-height of 500.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(root, {540, 1900}, &cam));
  Vector2 local;
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(root, {540, 960}, nullptr, local));

  // Without a camera x and y pass through unchanged and z is dropped.
  EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), Vector2(3, 4));
  // Height 5 is half of the 10 units visible above the centre, so 960 + 480 = 1440.
  ExpectNear(RectTransformUtility::WorldToScreenPoint(&cam, {0, 5, 10}), {540, 1440});
}

}  // namespace
