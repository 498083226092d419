#pragma once
// The on-screen stick the player steers the vehicle with during a battle.
// It turns the finger's offset from the base's centre into an input of length
// at most 1 and moves the handle.  Layout it expects: this component on a
// touch area (a RectTransform with a raycastable graphic) under a canvas,
// `background` a child of the touch area and `handle` a child of `background`.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/event/Event.h"
#include "engine/math/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class GameStateManager;

SF_ENUM(AxisOptions, Both = 0, Horizontal = 1, Vertical = 2)

class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
 public:
  // Set by the template that builds the object.
  float handleRange = 1;  // handle travel, in base radii
  float deadZone = 0;     // input lengths up to this give no input
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  engine::Ref<engine::RectTransform> background;
  engine::Ref<engine::RectTransform> handle;

  /// Raised after every press, also while input is blocked.
  engine::Event<> OnDragging;

  float Horizontal() const;
  float Vertical() const;
  engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
  float HandleRange() const { return handleRange; }
  void SetHandleRange(float value);
  float DeadZone() const { return deadZone; }
  void SetDeadZone(float value);
  /// The current drag has left the dead zone.
  bool IsDragging() const { return isDragging; }
  /// Drags count only while true; follows the game state's InputBlock.
  bool EnableInput() const { return enableInput; }

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void Inject(engine::Container& c) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  /// Applies the dead zone and the unit-length limit to `input`.
  virtual void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                           engine::Camera* cam);
  /// The base's anchored position that puts its centre under a screen point.
  engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const;
  /// Placing, showing and hiding the base, for the variants.
  void PlaceBackground(engine::Vector2 screenPosition);
  void SetBackgroundVisible(bool visible);
  void MoveBackground(engine::Vector2 delta);

 private:
  enum class Axis { X, Y };
  void OnInputBlock(bool block);
  float Snap(float value, Axis axis) const;
  bool Ready() const;

  engine::Ref<engine::RectTransform> baseRect;  // the touch area
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<GameStateManager> stateManager;
  bool isDragging = false;
  bool enableInput = true;
  engine::Vector2 input{0, 0};
  engine::ScopedConnection inputBlockConnection;
};

}  // namespace game
