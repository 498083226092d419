/*
 * Combines a graphic's own settings with the canvas groups on and above it, looked up at each
 * call.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::EffectiveAlpha(gameObject()); }

bool Graphic::IsRaycastable() const {
  return isActiveAndEnabled() && raycastTarget && CanvasGroup::AllowsRaycasts(gameObject());
}

}  // namespace engine
