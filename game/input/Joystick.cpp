#include "game/input/Joystick.h"

#include <cmath>

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/GameStateManager.h"

namespace game {

namespace {

const engine::Vector2 CENTRE{0.5f, 0.5f};

// An axis with nothing to divide by (a zero-sized base) gives no input, not infinity.
engine::Vector2 DividePerAxis(engine::Vector2 a, engine::Vector2 b) {
  auto axis = [](float x, float d) { return std::abs(d) > engine::VECTOR_EPSILON ? x / d : 0.0f; };
  return {axis(a.x, b.x), axis(a.y, b.y)};
}

float SignOf(float v) { return v > 0 ? 1.0f : -1.0f; }

}  // namespace

void Joystick::SetHandleRange(float value) { handleRange = std::abs(value); }

void Joystick::SetDeadZone(float value) { deadZone = std::abs(value); }

void Joystick::Inject(engine::Container& c) { stateManager = c.Resolve<GameStateManager>(); }

void Joystick::OnEnable() {
  // Assigning drops the previous subscription, so enabling again never adds a second listener.
  if (GameStateManager* state = stateManager.get())
    inputBlockConnection = state->InputBlock.Subscribe(*this, [this](bool block) { OnInputBlock(block); });
}

void Joystick::OnDisable() { inputBlockConnection.Disconnect(); }

// Blocking clears the input at once, so a finger still down stops steering; after unblocking, the
// next drag event sets it again.
void Joystick::OnInputBlock(bool block) {
  if (block) {
    isDragging = false;
    input = {0, 0};
  }
  enableInput = !block;
}

void Joystick::Start() {
  handleRange = std::abs(handleRange);
  deadZone = std::abs(deadZone);
  baseRect = GetComponent<engine::RectTransform>();
  canvas = GetComponentInParent<engine::Canvas>();
  if (!canvas) engine::Debug::LogError("The Joystick is not placed inside a canvas");
  if (!background || !handle) {
    engine::Debug::LogError("The Joystick needs its background and handle");
    return;
  }
  // PlaceBackground() puts the pivot under the finger, so the pivot has to be the base's centre.
  background->SetPivot(CENTRE);
  handle->SetAnchors(CENTRE, CENTRE);
  handle->SetPivot(CENTRE);
  handle->SetAnchoredPosition({0, 0});
}

bool Joystick::Ready() const { return canvas && baseRect && background && handle; }

void Joystick::OnPointerDown(const engine::PointerEventData& data) {
  // The drag runs first so that OnDragging listeners already read this press's input.
  OnDrag(data);
  OnDragging();
}

void Joystick::OnDrag(const engine::PointerEventData& data) {
  if (!enableInput || !Ready()) return;
  // Canvases carry no camera in this engine, so every conversion is screen-space.
  engine::Camera* cam = nullptr;
  engine::Vector2 centre = background->ScreenRect().center();
  engine::Vector2 radius = background->rect().size() * 0.5f;
  float scale = canvas->rootCanvas().EffectiveScaleFactor();
  // The offset is in screen pixels and the radius in canvas units, hence the scale: radius 100 at
  // scale 2 spans 200 pixels, so a finger 50 pixels to the right gives x = 0.25.
  input = DividePerAxis(data.position - centre, radius * scale);
  if (axisOptions == AxisOptions::Horizontal)
    input.y = 0;
  else if (axisOptions == AxisOptions::Vertical)
    input.x = 0;
  // HandleInput() changes the member `input`, so the handle must be placed after it to respect the
  // dead zone and the limit.
  HandleInput(engine::Magnitude(input), engine::Normalized(input), radius, cam);
  handle->SetAnchoredPosition(input * radius * handleRange);
}

void Joystick::OnPointerUp(const engine::PointerEventData&) {
  isDragging = false;
  input = {0, 0};
}

void Joystick::HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2, engine::Camera*) {
  // isDragging latches: falling back into the dead zone zeroes the input but leaves it true until
  // release or a block.
  if (magnitude > deadZone) {
    if (magnitude > 1) input = normalised;
    isDragging = true;
  } else {
    input = {0, 0};
  }
}

float Joystick::Horizontal() const { return snapX ? Snap(input.x, Axis::X) : input.x; }

float Joystick::Vertical() const { return snapY ? Snap(input.y, Axis::Y) : input.y; }

float Joystick::Snap(float value, Axis axis) const {
  if (value == 0) return 0;
  if (axisOptions != AxisOptions::Both) return SignOf(value);
  // The angle is measured from straight up: input (0.3, 0.9) lies about 18 degrees off, so X snaps
  // to 0 and Y to 1. At 45 degrees neither axis is zeroed, which makes eight directions in all.
  float angle = engine::Angle(input, engine::Vector2(0, 1));
  if (axis == Axis::X) return angle < 22.5f || angle > 157.5f ? 0.0f : SignOf(value);
  return angle > 67.5f && angle < 112.5f ? 0.0f : SignOf(value);
}

engine::Vector2 Joystick::ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const {
  engine::Vector2 local{0, 0};
  if (!baseRect || !background ||
      !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*baseRect, screenPosition, nullptr, local))
    return {0, 0};
  // The local point is relative to the touch area's pivot; an anchored position is
  // relative to the base's anchor reference point inside the touch area.
  engine::Vector2 size = baseRect->rect().size();
  engine::Vector2 anchorMin = background->anchorMin();
  engine::Vector2 reference = anchorMin + (background->anchorMax() - anchorMin) * background->pivot();
  // With a touch area 1000 wide, its pivot at 0.5 and the base's anchors at 0, local x 100 becomes
  // 100 + 500 - 0 = 600 from the left edge.
  return local + baseRect->pivot() * size - reference * size;
}

void Joystick::PlaceBackground(engine::Vector2 screenPosition) {
  if (!background) return;
  background->SetAnchoredPosition(ScreenPointToAnchoredPosition(screenPosition));
  SetBackgroundVisible(true);
}

void Joystick::SetBackgroundVisible(bool visible) {
  if (background) background->gameObject().SetActive(visible);
}

void Joystick::MoveBackground(engine::Vector2 delta) {
  if (background) background->SetAnchoredPosition(background->anchoredPosition() + delta);
}

}  // namespace game
