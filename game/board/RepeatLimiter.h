#pragma once
#include <functional>

namespace game {

/// Chooses a random unlocked type, letting the same type come at most a
/// number of times in a row.
struct RepeatLimiter {
  int maxRepeatCount = 2;
  int repeatCount = 0;
  int previousData = -1;

  /// Rolls with `roll` (a type from 1 to the highest unlocked) until one is
  /// accepted.  A limit below 1 counts as 1, so the loop always ends: after a
  /// rejected repeat the counter is 0 and the next roll is accepted.
  int Choose(const std::function<int()>& roll);
};

}  // namespace game
