#include "game/core/Extensions.h"

#include <cmath>

namespace game {

int Extensions::RoundTo(int value, float step) {
  // Single precision throughout; nearbyint rounds halves to even.
  float q = static_cast<float>(value) / step;
  float r = std::nearbyint(q);
  return static_cast<int>(r * step);
}

}  // namespace game
