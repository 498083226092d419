#pragma once
// Routes pointer presses to the top-most ray-blocking UI element under the
// pointer: the element itself or its nearest parent that handles the event.
// A press that hits no UI element goes to the world (the game's own input
// reads the pointer action and asks IsPointerOverUI).
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TreeParts.h"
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
  /// A graphic under a root canvas, with its rect and the canvas whose sorting
  /// order it draws with (the nearest one on it or above it).
  struct Drawn {
    Ref<Graphic> graphic;
    Ref<RectTransform> rect;
    Ref<Canvas> canvas;
    int groups = -1;  // the nearest object on it or above it with canvas groups, in its tree's groups
  };
  /// An object's canvas groups, and the next object above it that has some.
  struct Groups {
    std::vector<Ref<CanvasGroup>> here;
    int above = -1;
  };
  /// What one root canvas's tree draws: every graphic under it, switched on
  /// or off, in drawing order (the hierarchy order), and the root's canvas,
  /// which puts them on the screen or in the world.
  struct Tree {
    Ref<Canvas> root;
    std::vector<Drawn> drawn;
    std::vector<Groups> groups;
  };
  /// CanvasGroup::AllowsRaycasts from the groups gathered.
  static bool AllowsRaycasts(const Tree& tree, int groups);
  static void Gather(GameObject& g, Canvas* canvas, int groups, Tree& tree);
  // Gathered again per root tree that changed; the trees in drawing order
  // are listed for each look from the last drawn back.
  TreeParts<Tree> trees_;
  std::vector<const Tree*> inOrder_;

  PointerEventData data_;
  Ref<GameObject> hit_;      // what the press hit
  Ref<GameObject> clickOn_;  // the click handler the press began on
  bool overUI_ = false;
};

}  // namespace engine
