#pragma once
#include "game/core/GameLoading.h"
#include "game/core/Singleton.h"
#include "game/services/ServiceRef.h"

namespace game {

class ADManager;

/// The loader scene's component: waits until the ads service is ready, keeps
/// the screen awake, switches interstitials and the banner off and loads the
/// game scene.  It lives for the whole run.
class GameLoader : public Singleton<GameLoader, GameLoading>, public GameLoading {
 public:
  bool cheatIsOn = false;  // switches the developer aids on

  bool CheatIsEnabled() const override { return cheatIsOn; }
  /// Loads the scene after the loader's own scene in build order,
  /// synchronously, once per start: the terms screen and the loader's routine
  /// both ask, and whichever comes second finds the game already loaded.
  void LoadScene() override;
  void HoldForTerms(const engine::Component& screen) override { termsScreen_ = &screen; }

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  engine::Routine WaitForAdsThenLoad();

  engine::Ref<ADManager> adManager_;  // lives beside the loader, kept across loads
  engine::Ref<const engine::Component> termsScreen_;  // holds the load back until its terms are accepted
  int homeScene_ = -1;  // build index of the scene the loader was created in
  AdsRef ads_;
};

}  // namespace game
