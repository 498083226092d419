/*
 * Clamps the fill amount on writing, so readers needn't check it.
 */
#include "engine/ui/Image.h"

#include "engine/math/Math.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

}  // namespace engine
