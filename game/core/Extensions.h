#pragma once
#include <limits>
#include <vector>

#include "engine/core/Ref.h"

#include "engine/core/Enum.h"
#include "engine/math/Math.h"

namespace engine {
class CanvasGroup;
class GameObject;
}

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

  /// Alpha, and both the interactable and the ray-blocking switch.
  static void SetCanvasGroup(engine::CanvasGroup& group, float alpha, bool flag);
  /// Hides every page, then shows pages[index].
  static void SwapCanvasGroup(const std::vector<engine::Ref<engine::CanvasGroup>>& pages, int index);
  /// Switches every look off, then looks[index] on (none for an index outside the list).
  static void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& looks, std::size_t index);

  /// The next value of an enumeration; after the last comes the first.
  template <class E>
  static E Next(E src) {
    static_assert(engine::HasEnumEntries<E>, "Next needs an enumeration declared with SF_ENUM");
    return engine::Next(src);
  }
};

}  // namespace game
