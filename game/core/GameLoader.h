#pragma once
#include "game/core/Singleton.h"

namespace game {

/// The loader scene's component: waits until the ads service is ready, keeps
/// the screen awake, switches interstitials and the banner off and loads the
/// game scene.  It lives for the whole run.
class GameLoader : public Singleton<GameLoader> {
 public:
  bool cheatIsOn = false;  // editor: switches the developer aids on

  bool CheatIsEnabled() const { return cheatIsOn; }
  /// Loads the scene after the active one in build order, synchronously.
  static void LoadScene();

 protected:
  void Awake() override;

 private:
  engine::Routine WaitForAdsThenLoad();
};

}  // namespace game
