#pragma once
#include "game/core/Singleton.h"
#include "game/services/ServiceRef.h"

namespace game {

class ADManager;

/// The loader scene's component: waits until the ads service is ready, keeps
/// the screen awake, switches interstitials and the banner off and loads the
/// game scene.  It lives for the whole run.
class GameLoader : public Singleton<GameLoader> {
 public:
  bool cheatIsOn = false;  // switches the developer aids on

  bool CheatIsEnabled() const { return cheatIsOn; }
  /// Loads the scene after the loader's own scene in build order,
  /// synchronously, once per start: the terms screen and the loader's routine
  /// both ask, and whichever comes second finds the game already loaded.
  static void LoadScene();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  engine::Routine WaitForAdsThenLoad();

  engine::Ref<ADManager> adManager_;  // lives beside the loader, kept across loads
  int homeScene_ = -1;  // build index of the scene the loader was created in
  AdsRef ads_;
};

}  // namespace game
