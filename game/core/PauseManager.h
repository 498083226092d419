#pragma once
#include <vector>

#include "game/core/Singleton.h"

namespace game {

/// A component that follows the pause registry.
class IPauseHandler {
 public:
  virtual ~IPauseHandler() = default;
  virtual void SetPause(bool isPaused) = 0;
};

/// Forwards pause on and off to its registered handlers.  It does not touch
/// the game's time scale.
class PauseManager : public Singleton<PauseManager>, public IPauseHandler {
 public:
  void Register(IPauseHandler& handler);
  /// Removes the handler's first registration.
  void UnRegister(IPauseHandler& handler);
  void SetPause(bool isPaused) override;
  bool IsPaused() const { return isPaused_; }

 private:
  std::vector<engine::Ref<IPauseHandler>> pauseHandlers;
  bool isPaused_ = false;
};

}  // namespace game
