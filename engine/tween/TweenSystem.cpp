/*
 * Owns the tweens that run on their own and steps them once per frame. Callbacks run inside a pass
 * and may add tweens, kill them or start another pass. Passes therefore go by index up to the
 * count at their start, and busy_ holds back the removal of dead entries until the outermost pass
 * has ended.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Engine.h"

#include "engine/log/Debug.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace {
// A nested tween counts as gone from this list only; its sequence holds it and drives it.
bool Gone(const std::shared_ptr<detail::TweenCore>& t) { return t->killed || t->nested; }
}  // namespace

TweenSystem* TweenSystem::Current() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->Module<TweenSystem>() : nullptr;
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenSystem::OnTween() {
  Engine& e = Engine::Current();
  const double dt = e.deltaTime();
  const double realDt = e.unscaledDeltaTime();
  ++busy_;
  // Tweens added by callbacks land past `count` and wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy, not a reference: a callback that adds a tween can make the vector reallocate during
    // the step.
    std::shared_ptr<detail::TweenCore> t = tweens_[i];
    if (Gone(t) || t->paused) continue;
    // Catching per tween lets the rest of the pass run and makes sure busy_ is lowered again.
    t->RunGuarded([&] { t->Step(t->ignoreTimeScale ? realDt : dt); });
  }
  --busy_;
  Compact();
}

template <class Match>
int TweenSystem::KillWhere(Match match, bool complete) {
  ++busy_;
  int killed = 0;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];
    // A tween already killed by an earlier one's callback in this pass is skipped and not counted.
    if (Gone(t) || !match(*t)) continue;
    ++killed;
    t->RunGuarded([&] {
      if (complete && !t->finishing)
        t->Finish();
      else
        t->Kill(false);
    });
  }
  --busy_;
  Compact();
  return killed;
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
  return KillWhere([&](const detail::TweenCore& t) { return t.IsTargetedAt(target); }, complete);
}

int TweenSystem::KillAll(bool complete) {
  return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenSystem::IsTweening(const Object& target) const {
  for (auto& t : tweens_)
    if (!Gone(t) && t->IsTargetedAt(target)) return true;
  return false;
}

std::size_t TweenSystem::ActiveCount() const {
  std::size_t n = 0;
  for (auto& t : tweens_)
    if (!Gone(t)) ++n;
  return n;
}

void TweenSystem::Compact() {
  // Erasing during a pass would shift entries under its index and shorten the list below its
  // count.
  if (busy_ == 0) std::erase_if(tweens_, Gone);
}

}  // namespace engine
