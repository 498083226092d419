#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventTarget.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {

// A tiny clip in a long frame could loop thousands of times; older passes are skipped.
constexpr long long MAX_PASSES_PER_FRAME = 1000;

// Tells whether a controller can play as it stands; if not, SetController prepares a copy. Run
// relies on both checks: it divides by the length and fires events in list order.
bool Ready(const AnimatorController& c) {
  if (c.states.empty()) return false;
  for (const AnimatorState& s : c.states) {
    // Written as a negation so that a NaN length fails too.
    if (!(s.length > 0) || !std::isfinite(s.length)) return false;
    if (!std::is_sorted(s.events.begin(), s.events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
          return a.normalizedTime < b.normalizedTime;
        }))
      return false;
  }
  return true;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  int h = Animator::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // Going through unsigned char gives the same hash for non-ASCII names whether or not char is
    // signed.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

Animator::~Animator() {
  if (system_) system_->Remove(*this);
}

void Animator::OnEnable() {
  if (AnimatorSystem* s = AnimatorSystem::Current()) s->Add(*this);
}

void Animator::OnDisable() {
  if (system_) system_->Remove(*this);
  if (!keepAnimatorStateOnDisable) Reset();
}

// -------------------------------------------------------------- controller

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (controller && !Ready(*controller)) {
    // The controller is shared and const, so Prepare works on a copy and other holders see no
    // change.
    AnimatorController copy = *controller;
    std::string problem = copy.Prepare();
    if (!problem.empty()) {
      Debug::LogError(Format("Animator on '{0}': controller '{1}' cannot play: {2}", gameObject().name(),
                             controller->name, problem));
      // A controller that cannot be prepared leaves the animator with none, not with its previous
      // one.
      controller = nullptr;
    } else {
      controller = std::make_shared<const AnimatorController>(std::move(copy));
    }
  }
  controller_ = std::move(controller);
  // Rebuilt in the order of the controller's states, because one index is used for both lists.
  stateHashes_.clear();
  if (controller_)
    for (const AnimatorState& s : controller_->states)
      stateHashes_.emplace_back(StringToHash(s.name), StringToHash("Base Layer." + s.name));
  warnedHashes_.clear();
  Reset();
}

bool Animator::SetController(std::string_view registeredName) {
  auto found = AnimatorControllers::Find(registeredName);
  if (!found) {
    Debug::LogError(
        Format("Animator on '{0}': no animator controller is named '{1}'", gameObject().name(), registeredName));
    // Unlike a controller that fails to prepare, an unknown name leaves the present one playing.
    return false;
  }
  SetController(std::move(found));
  return true;
}

void Animator::Reset() {
  pending_.reset();
  fading_ = false;
  next_ = {};
  fadeLength_ = fadeElapsed_ = 0;
  // Marked fresh, so events at time 0 fire on the first advance that moves time.
  current_ = controller_ ? Playing{controller_->DefaultStateIndex(), 0, true} : Playing{};
  ++generation_;
}

// ----------------------------------------------------------------- requests

int Animator::Resolve(int stateHash, int layer, const char* what) {
  if (layer != -1 && layer != 0) {
    if (!warnedLayer_)
      Debug::LogWarning(
          Format("Animator on '{0}' has only layer 0; {1} on layer {2} ignored", gameObject().name(), what, layer));
    warnedLayer_ = true;
    return -1;
  }
  int index = -1;
  // Compares the short name hash alone, so a "Base Layer." path does not resolve here. If two
  // states share a hash, the earlier one wins.
  for (std::size_t i = 0; i < stateHashes_.size() && index < 0; ++i)
    if (stateHashes_[i].first == stateHash) index = static_cast<int>(i);
  // The insert succeeds once per hash, which limits the warning to one until another controller is
  // set.
  if (index < 0 && warnedHashes_.insert(stateHash).second) {
    if (!controller_)
      Debug::LogWarning(Format("Animator on '{0}' has no controller; {1} ignored", gameObject().name(), what));
    else
      Debug::LogWarning(
          Format("Animator on '{0}': controller '{1}' has no state with hash {2}; {3} ignored, '{4}' "
                 "plays on",
                 gameObject().name(), controller_->name, stateHash, what,
                 controller_->states[static_cast<std::size_t>(current_.state)].name));
  }
  return index;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  int index = Resolve(stateHash, layer, "Play");
  if (index < 0) return;
  bool keep = normalizedTime == NO_TIME;
  // There is one slot, so the last request before an advance replaces any earlier one.
  pending_ = Request{index, keep ? 0.0f : normalizedTime, 0, false, keep};
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
  int index = Resolve(stateHash, layer, "CrossFade");
  if (index < 0) return;
  // A negative duration becomes 0, which BeginState treats as a jump.
  pending_ = Request{index, normalizedTimeOffset, std::max(normalizedTransitionDuration, 0.0f), false, false};
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer, float normalizedTimeOffset) {
  int index = Resolve(stateHash, layer, "CrossFadeInFixedTime");
  if (index < 0) return;
  pending_ = Request{index, normalizedTimeOffset, std::max(seconds, 0.0f), true, false};
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float normalizedTimeOffset) {
  CrossFadeInFixedTime(StringToHash(stateName), seconds, layer, normalizedTimeOffset);
}

void Animator::BeginState(const Request& r) {
  const AnimatorState& target = controller_->states[static_cast<std::size_t>(r.state)];
  // A negative or non-finite start becomes 0; a non-looping state is also capped at its end, so
  // 1.5 becomes 1.
  double time = std::isfinite(r.time) ? std::max(0.0, static_cast<double>(r.time)) : 0.0;
  if (!target.loop) time = std::min(time, 1.0);
  if (!(r.fade > 0)) {
    // Play without a time on the state being faded to ends the fade at once and keeps the progress
    // that state has made.
    if (r.keepIfPlaying && fading_ && next_.state == r.state) {
      current_ = next_;
      fading_ = false;
      return;
    }
    if (r.keepIfPlaying && !fading_ && current_.state == r.state) return;
    current_ = {r.state, time, true};
    fading_ = false;
    return;
  }
  if (fading_ && next_.state == r.state) return;
  // A new fade during a fade leaves from the state that was being faded to; the older one is
  // dropped at once.
  if (fading_) current_ = next_;
  const AnimatorState& from = controller_->states[static_cast<std::size_t>(current_.state)];
  next_ = {r.state, time, true};
  fading_ = true;
  // A normalized fade is measured in the state being left: 0.25 out of a 2 second state lasts 0.5
  // seconds.
  fadeLength_ = r.fixedTime ? r.fade : static_cast<double>(r.fade) * from.length;
  fadeElapsed_ = 0;
}

// ------------------------------------------------------------------ playback

void Animator::Advance(float deltaTime) {
  if (!controller_ || gameObject().destroyRequested()) return;
  if (pending_) {
    Request r = *pending_;
    pending_.reset();
    BeginState(r);
  }
  double seconds = static_cast<double>(deltaTime) * std::max(speed, 0.0f);
  // Tested after the request is applied, so a state can be entered while time stands still; its
  // events wait for the first step above zero.
  if (!(seconds > 0) || current_.state < 0) return;
  // False means the playback was replaced or the object may be gone, so no member may be touched
  // after it.
  if (!Run(current_, seconds)) return;
  if (fading_) {
    if (!Run(next_, seconds)) return;
    fadeElapsed_ += seconds;
    if (fadeElapsed_ >= fadeLength_) {
      // The new state takes over with the time it gathered during the fade, so it does not
      // restart.
      current_ = next_;
      next_ = {};
      fading_ = false;
    }
  }
}

bool Animator::Run(Playing& p, double seconds) {
  const AnimatorState& s = controller_->states[static_cast<std::size_t>(p.state)];
  const double from = p.time;
  double to = from + seconds / s.length;
  if (!s.loop) to = std::min(to, 1.0);
  const bool inclusive = p.fresh;
  p.fresh = false;
  if (!s.events.empty() && (inclusive || (to > from && to >= p.quietUntil))) {
    if (!FireEvents(p, s, from, to, inclusive)) {
      p.quietUntil = -std::numeric_limits<double>::infinity();
      return false;
    }
    p.quietUntil = NextEvent(s, to);
  }
  p.time = to;
  return true;
}

double Animator::NextEvent(const AnimatorState& s, double time) {
  // FireEvents meets the events of each pass from the one `time` is in on (a
  // clip that does not loop has only its one pass); each pass's in order.
  const long long pass = s.loop ? static_cast<long long>(std::floor(time)) : 0;
  const double later = s.loop ? static_cast<double>(pass + 1) + s.events.front().normalizedTime
                              : std::numeric_limits<double>::infinity();
  for (const AnimationEvent& e : s.events)
    if (const double t = static_cast<double>(pass) + e.normalizedTime; t > time) return std::min(t, later);
  return later;
}

bool Animator::FireEvents(Playing& p, const AnimatorState& s, double from, double to, bool inclusive) {
  const std::uint64_t generation = generation_;
  // Held from the first event on, so a target swapping the controller cannot
  // free the state we walk.
  std::shared_ptr<const AnimatorController> keep;
  long long first = s.loop ? static_cast<long long>(std::floor(from)) : 0;
  long long last = s.loop ? static_cast<long long>(std::floor(to)) : 0;
  first = std::max(first, last - MAX_PASSES_PER_FRAME);
  for (long long pass = first; pass <= last; ++pass)
    for (const AnimationEvent& e : s.events) {
      double t = static_cast<double>(pass) + e.normalizedTime;
      if (t < from || (t == from && !inclusive) || t > to) continue;
      if (!keep) keep = controller_;
      p.time = t;  // what the targets read back during the call
      if (!Fire(s, e) || generation_ != generation) return false;
    }
  return true;
}

bool Animator::Fire(const AnimatorState& state, const AnimationEvent& event) {
  Ref<Animator> self(this);
  // Targets are gathered as Refs before the first call, since a handler may destroy components
  // while the list is walked.
  std::vector<Ref<AnimationEventTarget>> targets;
  for (AnimationEventTarget* t : gameObject().GetComponents<AnimationEventTarget>()) targets.emplace_back(t);
  bool answered = false;
  for (const Ref<AnimationEventTarget>& ref : targets) {
    AnimationEventTarget* target = ref.get();
    if (!target) continue;
    // Checked just before each call, because an earlier target may have switched this one off.
    if (auto* c = dynamic_cast<Component*>(target); c && !c->isActiveAndEnabled()) continue;
    try {
      if (target->OnAnimationEvent(event.function, event)) answered = true;
    } catch (const std::exception& e) {
      // A target that throws counts as having answered, so the event is not also reported as
      // unanswered.
      answered = true;
      Debug::LogError(Format("Animation event '{0}' of state '{1}' failed: {2}", event.function, state.name, e.what()));
    } catch (...) {
      answered = true;
      Debug::LogError(Format("Animation event '{0}' of state '{1}' failed", event.function, state.name));
    }
    // The order matters: the reference to this animator is tested before any member is used.
    if (!self || !isActiveAndEnabled() || gameObject().destroyRequested()) return false;
  }
  if (!answered && system_) system_->Unanswered(event.function, gameObject().name());
  return true;
}

// ------------------------------------------------------------------- queries

float Animator::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(int id) const {
  auto it = bools_.find(id);
  return it != bools_.end() && it->second;
}

int Animator::GetInteger(int id) const {
  auto it = ints_.find(id);
  return it == ints_.end() ? 0 : it->second;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
  if (!controller_ || p.state < 0) return {};
  const AnimatorState& s = controller_->states[static_cast<std::size_t>(p.state)];
  AnimatorStateInfo info;
  info.shortNameHash = stateHashes_[static_cast<std::size_t>(p.state)].first;
  info.fullPathHash = stateHashes_[static_cast<std::size_t>(p.state)].second;
  info.normalizedTime = static_cast<float>(p.time);
  info.length = s.length;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  // Queries take layer 0 only; the -1 that requests accept yields an empty result here.
  return layer == 0 ? Info(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  // The fading flag decides, since a jump out of a fade leaves old values in the next state.
  return layer == 0 && fading_ ? Info(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && fading_; }

}  // namespace engine
