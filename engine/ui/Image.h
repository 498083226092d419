#pragma once
// A sprite drawn in a rect.  Type and fill method are kept for the renderer;
// nothing here draws.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  /// The sprite's name in the content.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to [0, 1].
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
