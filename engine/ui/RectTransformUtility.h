#pragma once
// Conversions between screen points and UI elements' own coordinates.
//
// Under a screen-space canvas the camera argument changes nothing: layout in
// this engine ignores the canvas camera, so ScreenSpaceCamera canvases map
// exactly like overlays (canvas scale factor and the element's screen
// rectangle).  Under a world-space canvas the camera is needed: its ray
// through the point meets the element's plane.
#include "engine/math/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  /// The screen point in `rect`'s own units, relative to its pivot (as
  /// rect.rect() is).  False, with localPoint untouched, when the element is
  /// under no canvas, is flattened to nothing by a zero scale, or (world
  /// space) has no camera or is seen edge-on.  A point outside the element
  /// still converts.
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, Camera* cam,
                                                 Vector2& localPoint);
  /// Whether the screen point falls on the element (minimum edges inside,
  /// maximum edges outside, as Rect::Contains).
  static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint, Camera* cam = nullptr);
  /// Where a world point shows on screen through `cam`; with no camera, the
  /// point's own x, y.
  static Vector2 WorldToScreenPoint(Camera* cam, Vector3 worldPoint);
};

}  // namespace engine
