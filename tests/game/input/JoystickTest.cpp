#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>

#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/DynamicJoystick.h"
#include "game/input/FixedJoystick.h"
#include "game/input/FloatingJoystick.h"
#include "game/core/GameStateManager.h"
#include "game/input/VariableJoystick.h"
#include "support/DataEngineFixture.h"
#include "support/Near.h"

namespace {

using engine::Pointer;
using engine::RectTransform;
using engine::Vector2;
using game::AxisOptions;
using game::GameState;

// The default screen, 1080x1920, scale 1: the touch area is the screen's lower-left quarter,
// (0, 0)-(540, 960); the base (radius 100) sits at its centre, (270, 480).
const Vector2 CENTRE{270, 480};
constexpr float RADIUS = 100;

class JoystickTest : public testing_support::DataEngineTest {
 protected:
  JoystickTest() {
    state = &Make("state").AddComponent<game::GameStateManager>();
  }

  /// Builds the stick under a canvas (switched off while it is put together,
  /// as a template is, and injected), runs its start and opens the battle.
  template <class T = game::FixedJoystick>
  T& Build(std::type_identity_t<std::function<void(T&)>> configure = {}) {
    auto& root = Make("canvas");
    root.SetActive(false);
    root.AddComponent<RectTransform>();
    canvas = &root.AddComponent<engine::Canvas>();
    auto& area = root.CreateChild("joystick");
    auto& areaRect = area.AddComponent<RectTransform>();
    areaRect.SetAnchors({0, 0}, {0.5f, 0.5f});
    areaRect.SetSizeDelta({0, 0});
    area.AddComponent<engine::Image>();
    auto& stick = area.AddComponent<T>();
    auto& base = area.CreateChild("background");
    background = &base.AddComponent<RectTransform>();
    background->SetSizeDelta({2 * RADIUS, 2 * RADIUS});
    base.AddComponent<engine::Image>();
    auto& knob = base.CreateChild("handle");
    handle = &knob.AddComponent<RectTransform>();
    handle->SetSizeDelta({80, 80});
    handle->SetAnchors({0, 0}, {0, 0});  // start recentres it
    stick.background = background;
    stick.handle = handle;
    stick.OnDragging.Subscribe([this] { ++presses; });
    if (configure) configure(stick);
    InjectAll();
    root.SetActive(true);
    Frame();
    state->ChangeState(GameState::Battle);
    return stick;
  }
  void Press(Vector2 at) {
    Pointer::Press(at);
    Frame();
  }
  void Move(Vector2 to) {
    Pointer::MoveTo(to);
    Frame();
  }
  void Release() {
    Pointer::Release();
    Frame();
  }
  static Vector2 BaseCentre(RectTransform& r) { return r.ScreenRect().center(); }

  game::GameStateManager* state = nullptr;
  engine::Canvas* canvas = nullptr;
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  int presses = 0;
};

using testing_support::ExpectNear;

TEST_F(JoystickTest, DeadZoneLimitAxesAndSnapping) {
  struct Row {
    const char* name;
    float deadZone;
    AxisOptions axes;
    bool snapX, snapY;
    Vector2 offset;  // in base radii
    Vector2 direction;
    bool dragging;
  };
  const Row rows[] = {
      {"half a radius right", 0, AxisOptions::Both, false, false, {0.5f, 0}, {0.5f, 0}, true},
      {"twice the radius is cut to length 1", 0, AxisOptions::Both, false, false, {2, 0}, {1, 0}, true},
      {"3-4-5 beyond the rim", 0, AxisOptions::Both, false, false, {1.5f, -2}, {0.6f, -0.8f}, true},
      {"inside the dead zone", 0.2f, AxisOptions::Both, false, false, {0.1f, 0}, {0, 0}, false},
      {"just outside the dead zone", 0.2f, AxisOptions::Both, false, false, {0.3f, 0}, {0.3f, 0}, true},
      {"negative dead zone counts as its size", -0.2f, AxisOptions::Both, false, false, {0.1f, 0}, {0, 0}, false},
      {"snapped straight up", 0, AxisOptions::Both, true, true, {0, 0.5f}, {0, 1}, true},
      {"snapped at 45 degrees", 0, AxisOptions::Both, true, true, {0.4f, 0.4f}, {1, 1}, true},
      {"snapped, 104 degrees from up", 0, AxisOptions::Both, true, true, {-0.4f, -0.1f}, {-1, 0}, true},
      {"snapped near straight down", 0, AxisOptions::Both, true, true, {0.1f, -0.5f}, {0, -1}, true},
      {"only x snapped", 0, AxisOptions::Both, true, false, {0.4f, 0.3f}, {1, 0.3f}, true},
      {"horizontal only", 0, AxisOptions::Horizontal, false, false, {0.5f, 0.5f}, {0.5f, 0}, true},
      {"horizontal only, snapped", 0, AxisOptions::Horizontal, true, true, {-0.2f, 0.9f}, {-1, 0}, true},
      {"vertical only, snapped", 0, AxisOptions::Vertical, true, true, {0.5f, 0.3f}, {0, 1}, true},
  };
  auto& stick = Build();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stick.SetDeadZone(row.deadZone);
    stick.axisOptions = row.axes;
    stick.snapX = row.snapX;
    stick.snapY = row.snapY;
    Press(CENTRE + row.offset * RADIUS);
    ExpectNear(stick.Direction(), row.direction, 1e-3f, "direction");
    EXPECT_EQ(stick.IsDragging(), row.dragging);
    Release();
  }
}

// Both axes snapped: the horizontal reads 0 within 22.5 degrees of straight
// up or down, the vertical within 22.5 degrees of the side; either side of
// each bound.
TEST_F(JoystickTest, SnappingSwitchesAtItsAngleBounds) {
  auto& stick = Build([](auto& s) {
    s.snapX = true;
    s.snapY = true;
  });
  struct Row {
    float degreesFromUp;
    float horizontal, vertical;
  };
  const Row rows[] = {{20, 0, 1},  {25, 1, 1},  {65, 1, 1},  {70, 1, 0},
                      {110, 1, 0}, {115, 1, -1}, {155, 1, -1}, {160, 0, -1}};
  for (const Row& r : rows) {
    const float a = r.degreesFromUp * 3.14159265f / 180;
    Press(CENTRE);
    Move(CENTRE + Vector2(std::sin(a), std::cos(a)) * (0.6f * RADIUS));
    EXPECT_EQ(stick.Horizontal(), r.horizontal) << r.degreesFromUp << " degrees";
    EXPECT_EQ(stick.Vertical(), r.vertical) << r.degreesFromUp << " degrees";
    Release();
  }
}

TEST_F(JoystickTest, DraggingStaysOnWhenTheFingerReturnsToTheDeadZone) {
  auto& stick = Build([](game::FixedJoystick& s) { s.deadZone = 0.2f; });
  Press(CENTRE + Vector2(0.1f * RADIUS, 0));
  EXPECT_FALSE(stick.IsDragging());
  Move(CENTRE + Vector2(0.5f * RADIUS, 0));
  EXPECT_TRUE(stick.IsDragging());
  Move(CENTRE + Vector2(0.1f * RADIUS, 0));
  EXPECT_TRUE(stick.IsDragging());
  ExpectNear(stick.Direction(), {0, 0}, 1e-3f, "back in the dead zone");
  Release();
  EXPECT_FALSE(stick.IsDragging());
}

TEST_F(JoystickTest, DragOutsideTheTouchAreaKeepsSteeringAndReleaseThereStops) {
  auto& stick = Build([](game::FixedJoystick& s) { s.handleRange = -0.5f; });
  Press(CENTRE);
  Move({1000, CENTRE.y});  // right of the touch area
  ExpectNear(stick.Direction(), {1, 0}, 1e-3f, "right");
  ExpectNear(handle->anchoredPosition(), {0.5f * RADIUS, 0}, 1e-3f, "handle at half the range");
  Move({CENTRE.x, -300});  // below the screen
  ExpectNear(stick.Direction(), {0, -1}, 1e-3f, "down");
  Release();
  ExpectNear(stick.Direction(), {0, 0}, 1e-3f, "released");
  EXPECT_FALSE(stick.IsDragging());
  ExpectNear(handle->anchoredPosition(), {0, -0.5f * RADIUS}, 1e-3f, "the handle waits for the next drag");
  EXPECT_EQ(presses, 1);
}

TEST_F(JoystickTest, BlockedInputIgnoresDragsButStillReportsThePress) {
  auto& stick = Build();
  state->ChangeState(GameState::PrepareToBattle);
  EXPECT_FALSE(stick.EnableInput());
  Press(CENTRE + Vector2(50, 0));
  Move(CENTRE + Vector2(80, 0));
  ExpectNear(stick.Direction(), {0, 0}, 1e-3f, "blocked");
  EXPECT_FALSE(stick.IsDragging());
  EXPECT_EQ(presses, 1);
  Release();

  state->ChangeState(GameState::Battle);
  Press(CENTRE + Vector2(50, 0));
  ExpectNear(stick.Direction(), {0.5f, 0}, 1e-3f, "battle");
  state->InputBlock(true);  // as the level's end raises it, mid-drag
  ExpectNear(stick.Direction(), {0, 0}, 1e-3f, "cut off at once");
  EXPECT_FALSE(stick.IsDragging());
  Move(CENTRE + Vector2(80, 0));
  ExpectNear(stick.Direction(), {0, 0}, 1e-3f, "stays cut off");
  EXPECT_EQ(presses, 2);
}

TEST_F(JoystickTest, EnablingAgainNeverPilesUpInputBlockListeners) {
  auto& stick = Build();
  const auto subscribed = state->InputBlock.ListenerCount();
  for (int i = 0; i < 3; ++i) {
    stick.SetEnabled(false);
    stick.SetEnabled(true);
    stick.gameObject().SetActive(false);
    stick.gameObject().SetActive(true);
  }
  EXPECT_EQ(state->InputBlock.ListenerCount(), subscribed);

  stick.SetEnabled(false);
  EXPECT_EQ(state->InputBlock.ListenerCount(), subscribed - 1);
  state->InputBlock(true);
  EXPECT_TRUE(stick.EnableInput()) << "a disabled stick does not listen";
  stick.SetEnabled(true);
  state->InputBlock(true);
  EXPECT_FALSE(stick.EnableInput());
  state->InputBlock(false);
  EXPECT_TRUE(stick.EnableInput());
}

TEST_F(JoystickTest, ZeroSizeOrScaleNeverDividesByZero) {
  struct Row {
    const char* name;
    Vector2 baseSize;
    float scaleFactor;
    Vector2 direction;  // for a drag of 100 pixels right and up
  };
  const Row rows[] = {
      {"zero-sized base", {0, 0}, 1, {0, 0}},
      {"base flat on y", {400, 0}, 1, {0.5f, 0}},
      {"zero scale factor counts as 1", {400, 400}, 0, {0.5f, 0.5f}},
      {"scale factor 2 halves the pull", {200, 200}, 2, {0.5f, 0.5f}},
  };
  auto& stick = Build();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    background->SetSizeDelta(row.baseSize);
    canvas->scaleFactor = row.scaleFactor;
    Vector2 centre = BaseCentre(*background);
    Press(centre + Vector2(100, 100));
    Vector2 d = stick.Direction();
    Vector2 h = handle->anchoredPosition();
    ASSERT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(h.x) && std::isfinite(h.y));
    ExpectNear(d, row.direction, 1e-3f, "direction");
    Release();
  }
}

TEST_F(JoystickTest, FloatingAndDynamicBasesComeToTheFingerAndHideOnRelease) {
  auto& floating = Build<game::FloatingJoystick>();
  EXPECT_FALSE(background->gameObject().activeSelf());
  Press({100, 200});
  EXPECT_TRUE(background->gameObject().activeSelf());
  ExpectNear(BaseCentre(*background), {100, 200}, 1e-3f, "base under the finger");
  ExpectNear(floating.Direction(), {0, 0}, 1e-3f, "pressed at the centre");
  Move({150, 200});
  ExpectNear(floating.Direction(), {0.5f, 0}, 1e-3f, "drag");
  Release();
  EXPECT_FALSE(background->gameObject().activeSelf());
  floating.gameObject().parent()->SetActive(false);

  auto& dynamic = Build<game::DynamicJoystick>([](game::DynamicJoystick& s) { s.moveThreshold = -1; });
  EXPECT_FLOAT_EQ(dynamic.MoveThreshold(), 1);
  Press({200, 300});
  Move({500, 300});  // three radii: the base follows by two
  ExpectNear(BaseCentre(*background), {400, 300}, 1e-3f, "base followed");
  ExpectNear(dynamic.Direction(), {1, 0}, 1e-3f, "full pull");
  Release();
  EXPECT_FALSE(background->gameObject().activeSelf());
}

TEST_F(JoystickTest, VariableStickSwitchesBetweenFixedAndFloating) {
  auto& stick = Build<game::VariableJoystick>();
  ASSERT_EQ(stick.Mode(), game::JoystickType::Fixed);
  Press({100, 200});
  ExpectNear(BaseCentre(*background), CENTRE, 1e-3f, "a fixed base stays");
  Release();
  EXPECT_TRUE(background->gameObject().activeSelf());

  stick.SetMode(game::JoystickType::Floating);
  EXPECT_FALSE(background->gameObject().activeSelf());
  Press({100, 200});
  ExpectNear(BaseCentre(*background), {100, 200}, 1e-3f, "floating base");
  Release();
  stick.SetMode(game::JoystickType::Fixed);
  EXPECT_TRUE(background->gameObject().activeSelf());
  ExpectNear(BaseCentre(*background), CENTRE, 1e-3f, "back in its place");
}

TEST_F(JoystickTest, OutsideACanvasItSaysSoAndDoesNothing) {
  auto& object = Make("loose");
  object.AddComponent<RectTransform>();
  auto& stick = object.AddComponent<game::FixedJoystick>();
  auto& base = object.CreateChild("background").AddComponent<RectTransform>();
  stick.background = &base;
  stick.handle = &base.gameObject().CreateChild("handle").AddComponent<RectTransform>();
  Frame();
  state->ChangeState(GameState::Battle);
  EXPECT_TRUE(log.Contains("The Joystick is not placed inside a canvas", engine::LogLevel::Error));
  engine::PointerEventData data;
  data.position = {500, 500};
  stick.OnPointerDown(data);
  stick.OnDrag(data);
  ExpectNear(stick.Direction(), {0, 0}, 1e-3f, "no input");
}

}  // namespace
