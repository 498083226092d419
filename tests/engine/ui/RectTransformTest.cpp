#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "engine/ui/Screen.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;

using RectTransformTest = ui_test::CanvasFixture;

TEST_F(RectTransformTest, StretchedAndCentredElementsUnderAScaledCanvas) {
  auto& root = CanvasRoot(2);
  // A scale factor of 2 halves the canvas: 1080 / 2 = 540 and 1920 / 2 = 960 units. The rect is
  // relative to the central pivot, hence the corner at -270, -480.
  EXPECT_EQ(root.rect(), (Rect{-270, -480, 540, 960}));

  auto& stretched = Child(root, "stretched");
  stretched.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  stretched.SetSizeDelta(Vector2(-20, -40));
  // With anchors on the parent's corners the size delta is added to the parent's size: 540 - 20 =
  // 520 and 960 - 40 = 920.
  EXPECT_EQ(stretched.rect(), (Rect{-260, -460, 520, 920}));
  EXPECT_EQ(stretched.ScreenRect(), (Rect{20, 40, 1040, 1840}));

  auto& centred = Child(root, "centred");
  centred.SetSizeDelta(Vector2(200, 100));
  centred.SetAnchoredPosition(Vector2(50, -100));
  EXPECT_EQ(centred.rect(), (Rect{-100, -50, 200, 100}));
  // The pivot lands at 540 + 50 * 2 = 640 and 960 - 100 * 2 = 760. Half of the 400 x 200 pixel
  // size is then taken off to reach the corner.
  EXPECT_EQ(centred.ScreenRect(), (Rect{440, 660, 400, 200}));
  EXPECT_EQ(centred.transform().localPosition(), engine::Vector3(50, -100, 0));

  // Pinned to the stretched element's top-right corner, through two levels.
  auto& corner = Child(stretched, "corner");
  corner.SetAnchors(Vector2(1, 1), Vector2(1, 1));
  corner.SetPivot(Vector2(1, 1));
  corner.SetSizeDelta(Vector2(40, 40));
  // The parent ends at 1060, 1880 on screen, and the pivot puts the element's own top-right corner
  // there: 1060 - 80 = 980 and 1880 - 80 = 1800.
  EXPECT_EQ(corner.ScreenRect(), (Rect{980, 1800, 80, 80}));
  // Measured from the parent's pivot at its centre, so half of 520 x 920.
  EXPECT_EQ(corner.transform().localPosition(), engine::Vector3(260, 460, 0));
}

TEST_F(RectTransformTest, ScaleShrinksAboutThePivotAndContainsExcludesTheFarEdges) {
  auto& root = CanvasRoot(1);
  auto& panel = Child(root, "panel");
  panel.SetSizeDelta(Vector2(400, 400));
  panel.SetLocalScale(engine::Vector3(0.5f, 0.5f, 1));
  auto& button = Child(panel, "button");
  button.SetSizeDelta(Vector2(100, 50));
  button.SetLocalScale(engine::Vector3(4, 4, 1));
  // Scales multiply down the chain: 0.5 * 4 = 2, so 100 x 50 units become 200 x 100 pixels around
  // the screen's centre.
  EXPECT_EQ(button.ScreenRect(), (Rect{440, 910, 200, 100}));
  EXPECT_TRUE(button.ContainsScreenPoint(Vector2(440, 910)));
  EXPECT_TRUE(button.ContainsScreenPoint(Vector2(639, 1009)));
  EXPECT_FALSE(button.ContainsScreenPoint(Vector2(640, 960)));
  EXPECT_FALSE(button.ContainsScreenPoint(Vector2(540, 1010)));
}

// The top-most canvas sizes the screen rect, through nested canvases; an
// object without a rect on the way, or a world root, leaves none.
TEST_F(RectTransformTest, TheScreenRectIsMeasuredFromTheTopMostCanvasAlongUnbrokenRects) {
  auto& root = CanvasRoot(2);
  auto& inner = Child(root, "inner");
  inner.SetSizeDelta(Vector2(200, 100));
  inner.gameObject().AddComponent<engine::Canvas>().scaleFactor = 5;  // a nested canvas sizes nothing
  auto& button = Child(inner, "button");
  button.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  button.SetSizeDelta(Vector2(-100, 0));
  EXPECT_EQ(root.ScreenRect(), (Rect{0, 0, 1080, 1920}));
  EXPECT_EQ(inner.ScreenRect(), (Rect{340, 860, 400, 200}));
  // The button is 200 - 100 = 100 units wide and takes its height of 100 from the parent. The
  // root's factor 2 applies, not the nested 5, which gives 200 x 200 pixels.
  EXPECT_EQ(button.ScreenRect(), (Rect{440, 860, 200, 200}));

  auto& plain = root.gameObject().CreateChild("plain");  // no rect
  auto& cut = plain.CreateChild("cut").AddComponent<RectTransform>();
  cut.SetSizeDelta(Vector2(10, 10));
  EXPECT_EQ(cut.ScreenRect(), Rect{});
  auto& screenUnderCut = plain.CreateChild("screen").AddComponent<RectTransform>();
  screenUnderCut.gameObject().AddComponent<engine::Canvas>();
  EXPECT_EQ(Child(screenUnderCut, "leaf").ScreenRect(), Rect{}) << "its canvas is not the top-most";

  auto& world = CanvasRoot(1, engine::RenderMode::WorldSpace);
  auto& screenInWorld = Child(world, "screen");
  screenInWorld.gameObject().AddComponent<engine::Canvas>();
  EXPECT_EQ(Child(screenInWorld, "leaf").ScreenRect(), Rect{});
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsAccountsForTheStretch) {
  auto& root = CanvasRoot(1);
  auto& bar = Child(root, "bar");
  bar.SetAnchors(Vector2(0, 0.5f), Vector2(1, 0.5f));
  bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 120);
  // The width is stretched over the 1080 wide parent, so the delta must be 300 - 1080 = -780. The
  // vertical anchors coincide, so there the delta is the size itself.
  EXPECT_EQ(bar.sizeDelta(), Vector2(300 - 1080, 120));
  EXPECT_EQ(bar.rect().size(), Vector2(300, 120));
}

TEST_F(RectTransformTest, TheScreenSizeDrivesScreenSpaceCanvasesOnly) {
  auto& overlay = CanvasRoot(1);
  Screen::SetResolution(720, 1280);
  // The canvas was made before the change of resolution, so its rect has to follow the current
  // screen size.
  EXPECT_EQ(overlay.rect().size(), Vector2(720, 1280));
  Screen::SetResolution(0, 100);
  // A zero width is refused as a whole: the previous size stays and an error is logged.
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_TRUE(log.Contains("refused", engine::LogLevel::Error));

  auto& world = CanvasRoot(1, engine::RenderMode::WorldSpace);
  world.SetSizeDelta(Vector2(800, 600));
  auto& fill = Child(world, "fill");
  fill.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  fill.SetSizeDelta(Vector2(0, 0));
  // A world canvas takes its size from its own size delta, and the stretched child fills those 800
  // x 600 units.
  EXPECT_EQ(fill.rect(), (Rect{-400, -300, 800, 600}));
  EXPECT_EQ(fill.ScreenRect(), Rect{});
  // An empty screen rect contains no point, not even its own corner at 0, 0.
  EXPECT_FALSE(fill.ContainsScreenPoint(Vector2(0, 0)));
}

// The layout finds its parent and canvas once per state of the hierarchy and
// reads their values at each use: a measured element follows a reparenting, a
// rect or canvas added or removed above it, and changed canvas values.
TEST_F(RectTransformTest, AMeasuredElementFollowsTheHierarchyAndTheCanvas) {
  auto& root = CanvasRoot(1);
  auto& panel = Child(root, "panel");
  panel.SetSizeDelta(Vector2(400, 200));
  auto& button = Child(panel, "button");
  button.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  button.SetSizeDelta(Vector2(0, 0));
  EXPECT_EQ(button.rect().size(), Vector2(400, 200));
  EXPECT_EQ(button.ScreenRect(), (Rect{340, 860, 400, 200}));

  button.transform().SetParent(&root.transform(), false);
  EXPECT_EQ(button.rect().size(), Vector2(1080, 1920)) << "measured in its new parent";
  EXPECT_EQ(button.ScreenRect(), (Rect{0, 0, 1080, 1920}));

  root.GetComponent<engine::Canvas>()->scaleFactor = 2;
  EXPECT_EQ(button.rect().size(), Vector2(540, 960));
  root.GetComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
  EXPECT_EQ(button.ScreenRect(), Rect{}) << "a world canvas puts nothing on the screen";
  EXPECT_EQ(button.rect().size(), Vector2(100, 100)) << "a world canvas is sized by its own values";
  root.GetComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;

  // A gap without a rect, measured, then filled.
  auto& plain = root.gameObject().CreateChild("plain");
  auto& leaf = plain.CreateChild("leaf").AddComponent<RectTransform>();
  leaf.SetSizeDelta(Vector2(10, 10));
  EXPECT_EQ(leaf.ScreenRect(), Rect{});
  EXPECT_EQ(leaf.parentRectTransform(), nullptr);
  auto& filled = plain.AddComponent<RectTransform>();
  EXPECT_EQ(leaf.parentRectTransform(), &filled);
  EXPECT_EQ(leaf.ScreenRect(), (Rect{530, 950, 20, 20}));

  // A canvas added above a measured element sizes it from the screen.
  auto& sub = Make("sub").AddComponent<RectTransform>();
  sub.SetSizeDelta(Vector2(300, 300));
  auto& inner = Child(sub, "inner");
  inner.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  EXPECT_EQ(inner.rect().size(), Vector2(400, 400));
  EXPECT_EQ(inner.ScreenRect(), Rect{});
  sub.gameObject().AddComponent<engine::Canvas>();
  EXPECT_EQ(inner.rect().size(), Vector2(1180, 2020));
  EXPECT_EQ(inner.ScreenRect(), (Rect{-50, -50, 1180, 2020}));

  // And a removed rect leaves it measured on its own.
  engine::Destroy(sub);
  Frame();
  EXPECT_EQ(inner.parentRectTransform(), nullptr);
  EXPECT_EQ(inner.rect().size(), Vector2(100, 100));
  EXPECT_EQ(inner.ScreenRect(), Rect{});
}

// The screen belongs to the running engine: a new one starts from the defaults.
TEST_F(RectTransformTest, EachEngineStartsWithTheDefaultScreen) {
  Screen::SetResolution(720, 1280);
  Screen::sleepTimeout = engine::SleepTimeout::NEVER_SLEEP;
  EXPECT_EQ(Screen::sleepTimeout, engine::SleepTimeout::NEVER_SLEEP);
  eng.reset();
  eng = std::make_unique<engine::Engine>();
  EXPECT_EQ(Screen::width(), Screen::DEFAULT_WIDTH);
  EXPECT_EQ(Screen::height(), Screen::DEFAULT_HEIGHT);
  EXPECT_EQ(Screen::sleepTimeout, engine::SleepTimeout::SYSTEM_SETTING);
  EXPECT_EQ(CanvasRoot(1).rect().size(), Vector2(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT));
}

}  // namespace
