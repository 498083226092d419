#pragma once
// The event type UI controls expose, so callers can clear every listener the
// way a UI inspector would, and add and remove run-time listeners by identity.
#include "engine/event/Event.h"

namespace engine {

template <class... Args>
class UIEvent : public Event<Args...> {
 public:
  void RemoveAllListeners() { this->Clear(); }

  /// Adds `owner.method` as a run-time listener: on every raise it runs after
  /// the control's own handlers (the ones given with Subscribe), whenever
  /// either was added.  Dropped when `owner` is destroyed.
  template <class T>
  Connection AddListener(T& owner, void (T::*method)(Args...)) {
    return this->SubscribeTrailing(owner, method);
  }
  /// Removes the latest run-time listener `owner.method`, also from inside a
  /// raise that is calling it; false when there is none.
  template <class T>
  bool RemoveListener(const T& owner, void (T::*method)(Args...)) {
    return this->Unsubscribe(owner, method);
  }
};

}  // namespace engine
