#pragma once
// Something drawn by a canvas: a colour and whether it catches pointer rays.
#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::WHITE;
  bool raycastTarget = true;

  /// The alpha it is drawn with: its colour's alpha times its canvas groups'.
  float EffectiveAlpha() const;
  /// Active, a raycast target, and not let through by a canvas group above.
  bool IsRaycastable() const;
};

}  // namespace engine
