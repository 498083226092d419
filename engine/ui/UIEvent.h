#pragma once
// The event type UI controls expose, so callers can clear every listener the
// way a UI inspector would.
#include "engine/event/Event.h"

namespace engine {

template <class... Args>
class UIEvent : public Event<Args...> {
 public:
  void RemoveAllListeners() { this->Clear(); }
};

}  // namespace engine
