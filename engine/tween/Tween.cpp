/*
 * Gives game code a weak handle on a tween core. Calls go through Live, which turns an expired or
 * killed core into null, so that they then do nothing or return a neutral value. Settings are
 * written straight into the core, which uses them as it steps. Calls that would change a child's
 * place on its sequence's timeline are stopped by RefuseNested, while ease, target and callbacks
 * stay open.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace {
bool RefuseNested(const detail::TweenCore& core, const char* what) {
  if (!core.nested) return false;
  Debug::LogWarning(Format("Tween: {0} refused on a tween inside a sequence", what));
  return true;
}
}  // namespace

Tween::Tween(std::shared_ptr<detail::TweenCore> core) : core_(core) {}

std::shared_ptr<detail::TweenCore> Tween::Live() const {
  auto c = core_.lock();
  return c && !c->killed ? c : nullptr;
}

bool Tween::IsActive() const { return Live() != nullptr; }

// A nested tween's own paused flag says nothing about whether time moves, so the outermost
// sequence answers.
bool Tween::IsPlaying() const {
  auto c = Live();
  if (!c) return false;
  auto root = c->Root();
  return !root->killed && !root->paused;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (auto c = Live()) {
    c->ease = ease;
    c->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  auto c = Live();
  if (!c || RefuseNested(*c, "SetDelay")) return *this;
  if (c->started) {
    Debug::LogWarning("Tween: SetDelay refused, the tween has already started");
    return *this;
  }
  // std::max would not reliably filter NaN, hence the finite test first; negative delays become 0.
  c->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto c = Live()) c->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  auto c = Live();
  if (!c || RefuseNested(*c, "SetLoops")) return *this;
  // -5 becomes -1, 0 becomes 1 and 3 stays 3, so the core sees either -1 or a count of at least 1.
  c->loops = loops < 0 ? -1 : std::max(loops, 1);
  c->loopType = type;
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (auto c = Live()) {
    // Kept as a separate flag because an expired weak pointer has to mean that the target is gone,
    // not that there never was one.
    c->hasTarget = true;
    c->target = target.life();
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  auto c = Live();
  if (!c) return *this;
  if (c->started) {
    Debug::LogWarning("Tween: SetRelative refused, the tween has already started");
    return *this;
  }
  c->relative = relative;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> action) {
  if (auto c = Live()) c->onStart = std::move(action);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
  if (auto c = Live()) c->onUpdate = std::move(action);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  if (auto c = Live()) c->onComplete = std::move(action);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> action) {
  if (auto c = Live()) c->onKill = std::move(action);
  return *this;
}

void Tween::Kill(bool complete) {
  auto c = Live();
  if (!c || RefuseNested(*c, "Kill")) return;
  // Asked again from its own OnComplete: just finish dying.
  if (complete && !c->finishing)
    c->RunGuarded([&] { c->Finish(); });
  else
    c->RunGuarded([&] { c->Kill(false); });
}

// From within the tween's own OnComplete this does nothing, since Finish returns at once while
// finishing is set.
void Tween::Complete() {
  auto c = Live();
  if (!c || RefuseNested(*c, "Complete")) return;
  c->RunGuarded([&] { c->Finish(); });
}

void Tween::Pause() {
  auto c = Live();
  if (!c || RefuseNested(*c, "Pause")) return;
  // Step returns before it counts anything, so a delay still running stands still too.
  c->paused = true;
}

void Tween::Play() {
  auto c = Live();
  if (!c || RefuseNested(*c, "Play")) return;
  c->paused = false;
}

float Tween::Elapsed(bool includeLoops) const {
  auto c = Live();
  if (!c) return 0;
  double e = c->elapsed;
  // With a duration of 2 and 5 s elapsed, two loops are done and 1 s is left. CompletedLoops
  // rounds up a hair early, which can make the difference slightly negative; the clamp below
  // catches that.
  if (!includeLoops && c->duration > 0) e -= c->CompletedLoops() * c->duration;
  return static_cast<float>(std::max(0.0, e));
}

float Tween::Duration(bool includeLoops) const {
  auto c = Live();
  if (!c) return 0;
  return static_cast<float>(includeLoops ? c->TotalDuration() : c->duration);
}

int Tween::CompletedLoops() const {
  auto c = Live();
  return c ? c->CompletedLoops() : 0;
}

// Compares the live cores, so two handles whose tweens have both died are equal as well.
bool Tween::operator==(const Tween& other) const { return Live() == other.Live(); }

}  // namespace engine
