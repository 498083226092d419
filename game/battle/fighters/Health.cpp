#include "game/battle/fighters/Health.h"

#include <cstdint>
#include <limits>

namespace game {

int Health::AfterHit(int points, int damage) {
  if (damage <= 0) return points;  // a hit never heals
  // Held at the int limit: a huge hit on a dead owner must not wrap its health back up.
  const std::int64_t left = static_cast<std::int64_t>(points) - damage;
  constexpr std::int64_t lowest = std::numeric_limits<int>::min();
  return static_cast<int>(left < lowest ? lowest : left);
}

bool Health::Die(IAlive& owner) {
  dead = true;
  if (deathRaised) return false;
  deathRaised = true;
  deadEvent(owner);
  return true;
}

}  // namespace game
