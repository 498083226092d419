/*
 * Calls roll until a type passes the repeat check: with a limit of 2, a fresh limiter turns rolls
 * 3, 3, 3, 5 into 3, 3, 5.
 */
#include "game/board/RepeatLimiter.h"

#include <algorithm>

namespace game {

int RepeatLimiter::Choose(const std::function<int()>& roll) {
  const int limit = std::max(1, maxRepeatCount);
  while (true) {
    int t = roll();
    if (previousData == -1) previousData = t;
    if (repeatCount >= limit && t == previousData) {
      repeatCount = 0;
      continue;
    }
    if (t == previousData)
      ++repeatCount;
    else
      previousData = -1;
    return t;
  }
}

}  // namespace game
