#pragma once
#include <limits>

#include "engine/core/Enum.h"
#include "engine/math/Math.h"

namespace game {

class Extensions {
 public:
  /// Float to int by truncation, held at the int limits (0 for NaN) instead
  /// of an undefined conversion.
  static int ToIntClamped(double value);

  /// Rounds `value` to a multiple of `step`, halves going to the even multiple.
  static int RoundTo(int value, float step);

  /// The position (read through `positionOf`) of the element of `items`
  /// nearest to `position`; the first of equals wins; zero for none.
  template <class Range, class PositionOf>
  static engine::Vector3 NearestPosition(const Range& items, engine::Vector3 position, PositionOf positionOf) {
    float best = std::numeric_limits<float>::infinity();
    engine::Vector3 result(0, 0, 0);
    for (const auto& item : items) {
      float d = engine::Distance(positionOf(item), position);
      if (d < best) {
        best = d;
        result = positionOf(item);
      }
    }
    return result;
  }

  /// The next value of an enumeration; after the last comes the first.
  template <class E>
  static E Next(E src) {
    static_assert(engine::HasEnumEntries<E>, "Next needs an enumeration declared with SF_ENUM");
    return engine::Next(src);
  }
};

}  // namespace game
