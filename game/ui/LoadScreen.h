#pragma once
#include "engine/event/Event.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/LevelGates.h"
#include "game/core/Singleton.h"

namespace game {

/// The game scene's full-screen curtain: opaque at the start, faded out once
/// the scene is ready, faded in when the player leaves the level.  The end of
/// a fade-in raises LoadEnded, on which the level manager reloads.  It is the
/// level manager's curtain, bound as the scene's `LevelCurtain`.
class LoadScreen : public Singleton<LoadScreen, LevelCurtain>, public LevelCurtain {
 public:
  static constexpr float DURATION = 0.5f;

  engine::Event<bool> LoadEnded;

  void FadeOut(float alpha, bool flag);
  void FadeIn(float alpha, bool flag, bool isCanShowAD);
  /// Kills the pending end step of the latest fade, if any, without running it.
  void TryKillSequence();

  void OpenCurtain() override { FadeOut(0, false); }
  engine::Event<bool>& Closed() override { return LoadEnded; }

 protected:
  void Awake() override;

 private:
  void Fade(float alpha, std::function<void()> endStep);

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Sequence sequence;
};

}  // namespace game
