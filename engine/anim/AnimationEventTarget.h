#pragma once
// Implemented by components that answer animation events (multiply inherited
// next to Component).  The animator offers each event to every enabled target
// on its own object, in component order.
#include <string_view>

#include "engine/anim/AnimationEvent.h"

namespace engine {

class AnimationEventTarget {
 public:
  virtual ~AnimationEventTarget() = default;
  /// True when this target answers `function` (it handled the event).
  virtual bool OnAnimationEvent(std::string_view function, const AnimationEvent& event) = 0;
};

}  // namespace engine
