/*
 * Manages the one tween sequence behind an animation: a play calls RecreateSequence, appends its
 * tweens and finishes with PostProcess.
 */
#include "game/ui/TweenAnimation.h"

#include "engine/tween/Tweens.h"

namespace game {

void TweenAnimation::RecreateSequence() {
  // Without this kill, the earlier play could go on animating the same object beside the new one.
  KillSequence();
  sequence = engine::Tweens::NewSequence();
  sequence.SetTarget(*this);
}

void TweenAnimation::SetLoops(const AnimationLoopProperties& loops) {
  if (sequence.IsActive()) sequence.SetLoops(loops.Loops(), loops.Type());
}

void CustomAnimation::PostProcess(std::function<void()> callback) {
  if (callback) sequence.OnComplete(std::move(callback));
  if (_loopProperties.Delays() != 0) sequence.SetDelay(_loopProperties.Delays());
  if (_loop) SetLoops(_loopProperties);
}

}  // namespace game
