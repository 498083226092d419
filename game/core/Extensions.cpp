#include "game/core/Extensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

int Extensions::RoundTo(int value, float step) {
  // Single precision throughout; nearbyint rounds halves to even.
  float q = static_cast<float>(value) / step;
  float r = std::nearbyint(q);
  return ToIntClamped(r * step);
}

int Extensions::ToIntClamped(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace game
