/*
 * Turns time on the sequence into a position on its timeline and drives the nested tweens and
 * callbacks from there. Building fills entries_ and stretches duration, and Startup sorts the
 * entries before the first Render. Render then finds the loop and the eased position, and MoveTo
 * walks the entries that the move touches. loop_ and position_ remember where the last move ended,
 * so both must change together with what the children show.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <exception>

#include "engine/log/Debug.h"

namespace engine::detail {

bool SequenceCore::CanEdit(const char* what) const {
  if (!killed && !started && !nested) return true;
  Debug::LogWarning(Format("Sequence: {0} refused, the sequence has {1}", what,
                           killed    ? "been killed"
                           : started ? "already started"
                                     : "been nested"));
  return false;
}

bool SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& child) {
  if (!child || child->killed) {
    Debug::LogWarning("Sequence: a dead tween cannot be added");
    return false;
  }
  if (child.get() == this || child->nested || child->started) {
    Debug::LogWarning("Sequence: a tween that already runs or sits in a sequence cannot be added");
    return false;
  }
  // An endless child with a length would have an infinite Span and make the sequence's duration
  // infinite too.
  if (child->loops < 0) {
    Debug::LogWarning("Sequence: an endless tween plays once inside a sequence");
    child->loops = 1;
  }
  // From here TweenSystem skips the child and drops it from its list; entries_ keeps it alive. The
  // link back to the parent is weak, so the two do not own each other.
  child->nested = true;
  child->parent = weak_from_this();
  at = std::max(0.0, at);
  entries_.push_back(Entry{at, child, nullptr});
  lastInsert = at;
  // Span includes the child's delay: a 1 s tween with a 0.5 s delay placed at 2 needs a duration
  // of at least 3.5.
  duration = std::max(duration, at + child->Span());
  return true;
}

void SequenceCore::AddCallback(double at, std::function<void()> action) {
  at = std::max(0.0, at);
  entries_.push_back(Entry{at, nullptr, std::move(action)});
  lastInsert = at;
  duration = std::max(duration, at);
}

void SequenceCore::AddInterval(double seconds) {
  // The start of the gap, so a Join after an interval runs alongside the gap, not after it.
  lastInsert = duration;
  duration += std::max(0.0, seconds);
}

void SequenceCore::PrependInterval(double seconds) {
  seconds = std::max(0.0, seconds);
  for (auto& e : entries_) e.at += seconds;
  lastInsert += seconds;
  duration += seconds;
}

void SequenceCore::Startup() {
  // Stable, so entries placed at the same time keep the order in which they were added.
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

void SequenceCore::KillChildren(bool silent) {
  for (auto& e : entries_)
    if (e.tween) e.tween->Kill(silent);
}

void SequenceCore::Render(double time, bool quiet) {
  auto keep = shared_from_this();
  Place p = Locate(time);
  // A backward loop eases the fraction still left: 0.25 into it evaluates the curve at 0.75, so
  // the way back mirrors the way out.
  double eased = EaseValue(ease, static_cast<float>(p.forward ? p.fraction : 1.0 - p.fraction), overshoot);
  double target = std::clamp(eased * duration, 0.0, duration);
  if (loop_ < 0) loop_ = 0;
  if (p.loop < loop_) {  // a parent rewound us
    loop_ = p.loop;
    ShiftChildren();
  }
  // Loop ends passed since the last call are played one by one. With Restart, a frame that leaps
  // from loop 0 to loop 2 still fires the callbacks of loops 0 and 1. Yoyo needs no rewind, as its
  // next loop starts where this one ended.
  while (loop_ < p.loop) {
    MoveTo(LoopRunsForward(loop_) ? duration : 0, quiet);
    if (killed) return;
    ++loop_;
    ShiftChildren();
    if (loopType != LoopType::Yoyo) MoveTo(0, true);
    if (killed) return;
  }
  MoveTo(target, quiet);
}

void SequenceCore::SetOuterIncrements(int n) {
  outerIncrements = n;
  ShiftChildren();
}

// An incremental sequence's next loop starts where the last one ended.
void SequenceCore::ShiftChildren() {
  const int n = outerIncrements + (loopType == LoopType::Incremental ? std::max(loop_, 0) : 0);
  for (auto& e : entries_)
    if (e.tween) e.tween->SetOuterIncrements(n);
}

void SequenceCore::MoveTo(double position, bool quiet) {
  if (position >= position_) {
    for (std::size_t i = 0; i < entries_.size() && !killed; ++i) {
      Entry& e = entries_[i];
      if (!e.tween) {
        // Open at the old position and closed at the new one, so a step landing exactly on a
        // callback fires it once and the next step does not repeat it.
        if (!quiet && position_ < e.at && e.at <= position) RunCallback(e);
        continue;
      }
      // Tests for overlap with the stretch moved over, so a short tween leapt over in one step is
      // still driven; DriveNested clamps the time to its end.
      if (e.at <= position && e.at + e.tween->Span() >= position_) e.tween->DriveNested(position - e.at, quiet);
    }
    position_ = position;
  } else {
    for (std::size_t i = entries_.size(); i-- > 0 && !killed;) {
      Entry& e = entries_[i];
      if (!e.tween) continue;
      if (e.at <= position_ && e.at + e.tween->Span() >= position) e.tween->DriveNested(position - e.at, quiet);
    }
    // Back at the start: entries at 0 fire again on the way forward.
    position_ = position <= 0 ? -1 : position;
  }
}

// Exceptions stop here, so a failing callback is logged and the sequence plays on instead of being
// killed by RunGuarded.
void SequenceCore::RunCallback(Entry& e) {
  if (!TargetAlive()) {
    Kill(true);
    return;
  }
  try {
    e.callback();
  } catch (const std::exception& ex) {
    Debug::LogError(Format("Sequence callback failed: {0}", ex.what()));
  } catch (...) {
    Debug::LogError("Sequence callback failed");
  }
}

}  // namespace engine::detail
