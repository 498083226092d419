#pragma once
// A component that answers animation events through handlers registered by
// function name, for objects whose behaviour is put together rather than
// written as one component.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationEventTarget.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationEventReceiver : public Component, public AnimationEventTarget {
 public:
  using Handler = std::function<void(const AnimationEvent&)>;

  /// Answers `function` with `handler` (replacing an earlier one).
  void On(std::string function, Handler handler);
  void Off(std::string_view function);
  bool Answers(std::string_view function) const;

  bool OnAnimationEvent(std::string_view function, const AnimationEvent& event) override;

 private:
  std::vector<std::pair<std::string, Handler>> handlers_;
};

}  // namespace engine
