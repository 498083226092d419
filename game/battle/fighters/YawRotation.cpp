#include "game/battle/fighters/YawRotation.h"

#include <cmath>

namespace game {

engine::Quaternion YawRotation(float degrees) {
  if (!(std::fabs(degrees) <= 200)) return engine::Euler(0, degrees, 0);
  const float half = engine::Deg2Rad(degrees) * 0.5f;
  // The two identity factors keep the half angle's cosine and sine; they
  // leave the other two parts, and a sine of -0, as +0.
  return engine::Quaternion(std::cos(half), 0.0f, std::sin(half) + 0.0f, 0.0f);
}

}  // namespace game
