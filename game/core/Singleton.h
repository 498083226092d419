#pragma once
// Base of the game's scene singletons.  Each instance stores itself when it is
// created (a later one replaces an earlier one); Instance searches the loaded
// scenes only when the slot is empty or its object was destroyed, e.g. after a
// scene reload and before the new object's creation step.
#include "engine/core/Engine.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (!slot_) slot_ = engine::FindFirstObjectOfType<T>();
    return slot_.get();
  }

 protected:
  /// Derived classes that extend the creation step call this first.
  void Awake() override { slot_ = static_cast<T*>(this); }

 private:
  static inline engine::Ref<T> slot_;
};

}  // namespace game
