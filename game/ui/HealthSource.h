#pragma once
#include "engine/event/Event.h"

namespace game {

/// A component that announces its fighter's new health after every change;
/// a bar riding on the fighter follows the nearest one above it.
class HealthSource {
 public:
  virtual engine::Event<int>& HealthAnnouncements() = 0;

 protected:
  ~HealthSource() = default;
};

}  // namespace game
