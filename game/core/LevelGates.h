#pragma once
// What the level manager goes through to leave a level, declared here so that
// the areas above (the ads, the curtain) serve it without game/core knowing
// them.  Each implementer registers itself with the level manager.
#include <functional>

#include "engine/event/Event.h"

namespace game {

/// Stands between a finished level and the next load: the after-level interstitial.
class LevelLeavingGate {
 public:
  /// Calls `pass` once the level may be left, later or at once; exactly once.
  virtual void BeforeLeavingLevel(std::function<void()> pass) = 0;

 protected:
  ~LevelLeavingGate() = default;
};

/// The scene's curtain: opened once the level is ready; closing it at the end
/// of the level raises Closed with whether the after-level ad may be shown.
class LevelCurtain {
 public:
  virtual void OpenCurtain() = 0;
  virtual engine::Event<bool>& Closed() = 0;

 protected:
  ~LevelCurtain() = default;
};

}  // namespace game
