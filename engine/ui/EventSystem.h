#pragma once
// Routes pointer presses to the top-most ray-blocking UI element under the
// pointer: the element itself or its nearest parent that handles the event.
// A press that hits no UI element goes to the world (the game's own input
// reads the pointer action and asks IsPointerOverUI).
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyStamp.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;

struct PointerEventData {
  Vector2 position{0, 0};
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};
  Ref<GameObject> pointerPress;  // the object that took the press
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class EventSystem : public EngineSystem {
 public:
  static EventSystem& Current();

  /// The top-most raycastable UI element at a screen point, or null.
  static GameObject* RaycastUI(Vector2 screen);
  /// Whether the current (or last) press went to a UI element.
  bool IsPointerOverUI() const { return overUI_; }

  void PointerDown(Vector2 screen);
  void PointerDrag(Vector2 screen);
  void PointerUp(Vector2 screen);

 private:
  /// A graphic under a root canvas, with its rect, the canvas whose sorting
  /// order it draws with (the nearest one on it or above it) and the root's
  /// canvas, which puts it on the screen or in the world.
  struct Drawn {
    Ref<Graphic> graphic;
    Ref<RectTransform> rect;
    Ref<Canvas> canvas;
    Ref<Canvas> root;
    int groups = -1;  // the nearest object on it or above it with canvas groups, in groups_
  };
  /// An object's canvas groups, and the next object above it that has some.
  struct Groups {
    std::vector<Ref<CanvasGroup>> here;
    int above = -1;
  };
  /// CanvasGroup::AllowsRaycasts from the groups gathered.
  bool AllowsRaycasts(int groups) const;
  /// Every graphic under a root canvas, switched on or off, in drawing order
  /// (the scenes' hierarchy order); gathered again when the hierarchy changed.
  const std::vector<Drawn>& DrawnGraphics();
  void Gather(GameObject& g, Canvas* root, Canvas* canvas, int groups);
  std::vector<Drawn> drawn_;
  std::vector<Groups> groups_;
  HierarchyStamp drawnAt_;

  PointerEventData data_;
  Ref<GameObject> hit_;      // what the press hit
  Ref<GameObject> clickOn_;  // the click handler the press began on
  bool overUI_ = false;
};

}  // namespace engine
