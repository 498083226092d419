/*
 * Keeps handlers in a list with one entry per function name and answers an animation event by
 * running the entry that matches.
 */
#include "engine/anim/AnimationEventReceiver.h"

#include <algorithm>

namespace engine {

void AnimationEventReceiver::On(std::string function, Handler handler) {
  for (auto& [name, h] : handlers_)
    if (name == function) {
      // Overwriting in place keeps names unique, so a lookup can stop at its first match.
      h = std::move(handler);
      return;
    }
  handlers_.emplace_back(std::move(function), std::move(handler));
}

void AnimationEventReceiver::Off(std::string_view function) {
  std::erase_if(handlers_, [&](const auto& entry) { return entry.first == function; });
}

bool AnimationEventReceiver::Answers(std::string_view function) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](const auto& entry) { return entry.first == function; });
}

bool AnimationEventReceiver::OnAnimationEvent(std::string_view function, const AnimationEvent& event) {
  for (auto& [name, h] : handlers_)
    if (name == function) {
      // A copy, since the handler may replace or remove itself.
      Handler call = h;
      // Calling an empty handler would throw; it is skipped, yet the event counts as answered.
      if (call) call(event);
      return true;
    }
  return false;
}

}  // namespace engine
