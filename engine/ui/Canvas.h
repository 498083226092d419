#pragma once
// The root of a piece of UI.  A screen-space canvas covers the whole screen; its
// layout units are pixels divided by the scale factor.  There are no cameras in
// this engine, so ScreenSpaceCamera lays out like an overlay.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Math.h"

namespace engine {

SF_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float scaleFactor = 1;
  int sortingOrder = 0;

  bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
  /// No canvas above this one.
  bool isRootCanvas() const;
  /// The topmost canvas on or above this object.
  Canvas& rootCanvas();
  /// The scale factor in use (a non-positive one counts as 1).
  float EffectiveScaleFactor() const { return scaleFactor > 0 ? scaleFactor : 1.0f; }
  /// The screen in this canvas's units.
  Vector2 ScreenSizeInUnits() const;
};

}  // namespace engine
