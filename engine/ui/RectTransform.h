#pragma once
// The layout of a UI element, added beside its Transform.  The element's rect
// is derived from the parent element's rect and the anchors:
//   size = parent size * (anchorMax - anchorMin) + sizeDelta
// and its pivot sits at the anchor reference point plus anchoredPosition.  The
// anchored position is what layout reads; the Transform's local position is
// refreshed from it when the layout values change here.  The Transform's
// local scale scales the element about its pivot; rotation is not applied.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/HierarchyStamp.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  Vector3 localScale() const;
  void SetLocalScale(Vector3 s);

  /// The element's rectangle in its own units, relative to its pivot.
  Rect rect() const;
  /// Sets sizeDelta so the rect measures `size` along `axis` under the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The element's rectangle in screen pixels, origin bottom-left.  Empty when the
  /// element is not under a screen-space canvas.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  /// The parent object's RectTransform, if it has one.
  RectTransform* parentRectTransform() const;
  /// The topmost canvas on or above this element, if any.
  Canvas* rootCanvas() const;
  /// Recomputes the Transform's local x, y from the layout (after a parent resized).
  void SyncLocalPosition();

  void Awake() override { SyncLocalPosition(); }

 private:
  struct Links;
  // A root screen-space canvas is sized by the screen, not by its own values.
  static Canvas* DrivingCanvas(const Links& links);
  /// rect()'s size, each element's from its parent's, with one look at the
  /// links per element.
  Vector2 Size() const;
  Vector2 ParentSize() const;
  /// The rect of that size about the pivot.
  Rect RectOfSize(Vector2 size) const;
  /// The size under the anchors in a parent of that size.
  Vector2 SizeIn(Vector2 parentSize) const;
  Vector2 PivotInParent(const Rect& parentRect) const;

  // What the layout reads of the objects around this element, looked up once
  // per state of the hierarchy (every reparenting, and every component added
  // or removed, changes its version): the parent's rect transform, a root
  // canvas on this object, and the elements from this one up to the canvas
  // that puts them on the screen.  The values themselves are read at each use.
  struct Links {
    HierarchyStamp at;
    Ref<RectTransform> parent;
    Ref<Canvas> rootCanvasHere;  // a canvas on this object with none above it
    bool chainKnown = false;
    std::vector<Ref<RectTransform>> chain;  // this element up to screenCanvas's
    Ref<Canvas> screenCanvas;                // null: no rect reaches the top-most canvas
  };
  const Links& Linked() const;
  const Links& LinkedToScreen() const;
  mutable Links links_;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
