#pragma once
// Plays the states of an AnimatorController on an object and fires their clip
// events.  There are no poses here: the animator keeps the playback state for a
// front end to draw and calls the events the game reacts to.
//
// Timing: the animator advances once per frame in the animation phase (after
// Update and routines) by the game delta times `speed`, so time scale 0 freezes
// it; a disabled animator does not advance.  Play and CrossFade take effect at
// that next advance, like the parameters.
//
// Events: each event fires once each time playback passes its normalised time
// (an event at 0 fires when the state is entered).  A looping state fires its
// events on every loop, each crossing in order even when one frame spans
// several loops; a non-looping state fires them up to its end and then holds
// there (normalizedTime stays 1).  During a cross-fade both states play and
// fire.  The event is offered to every enabled AnimationEventTarget on this
// object; a function nobody answers is warned about once.  A target may switch
// off or destroy the object (or swap the controller): no further events fire
// that frame.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatorSystem;

struct AnimatorStateInfo {
  /// Animator::StringToHash of the state's name.
  int shortNameHash = 0;
  /// Animator::StringToHash of "Base Layer." + the name.
  int fullPathHash = 0;
  /// Loops played, plus the fraction of the current one (past 1 for loops).
  float normalizedTime = 0;
  /// Seconds per pass.
  float length = 0;
  bool loop = false;
  /// The state's name or "Base Layer." + its name.
  bool IsName(std::string_view name) const;
};

class Animator : public Component {
 public:
  ~Animator() override;

  /// Playback rate; negative counts as 0.
  float speed = 1;
  /// Kept for the game's movement code to read; the animator moves nothing.
  bool applyRootMotion = false;
  /// Off (the default): switching the animator off returns it to its default state.
  bool keepAnimatorStateOnDisable = false;

  /// A stable 32-bit FNV-1a hash of a state or parameter name.
  static int StringToHash(std::string_view name);

  /// Starts the controller's default state (null: plays nothing).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  void SetController(std::nullptr_t) { SetController(std::shared_ptr<const AnimatorController>()); }
  /// A registered controller by name; false (logged) for an unknown one.
  bool SetController(std::string_view registeredName);
  const std::shared_ptr<const AnimatorController>& runtimeController() const { return controller_; }

  /// Jumps to a state.  Without a normalizedTime a state already playing goes
  /// on; with one, the state starts there.  Only layer 0 (or -1) exists.
  void Play(int stateHash, int layer = -1, float normalizedTime = NO_TIME);
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = NO_TIME);
  /// Blends into a state over normalizedTransitionDuration times the current
  /// state's length; afterwards the new state is current.  Cross-fading to the
  /// current state restarts it; to the state already being faded to does
  /// nothing.  An unknown state is warned about and the current one goes on.
  void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1, float normalizedTimeOffset = 0);
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = 0);
  /// The same with the transition in seconds.
  void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float normalizedTimeOffset = 0);
  void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1, float normalizedTimeOffset = 0);

  // Parameters are kept by name hash for the game's own logic; unknown ones read 0.
  void SetFloat(int id, float value) { floats_[id] = value; }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetBool(int id, bool value) { bools_[id] = value; }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  void SetInteger(int id, int value) { ints_[id] = value; }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  int GetInteger(int id) const;
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

  /// The state playing (during a cross-fade, the one being left).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded to (all zero outside a cross-fade).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  void OnEnable() override;
  void OnDisable() override;

  static constexpr float NO_TIME = -std::numeric_limits<float>::infinity();

 private:
  friend class AnimatorSystem;

  struct Playing {
    int state = -1;
    double time = 0;     // normalised
    bool fresh = false;  // events at `time` itself still to fire
    // No event of the state lies after `time` and before this (-infinity:
    // not known), so playback that stays short of it fires nothing.
    double quietUntil = -std::numeric_limits<double>::infinity();
  };
  struct Request {
    int state = -1;
    float time = 0;
    float fade = 0;  // 0: a jump
    bool fixedTime = false;
    bool keepIfPlaying = false;
  };

  void Advance(float deltaTime);
  /// Moves `playing` on by `seconds`, firing the events passed; false when a
  /// target stopped the playback.
  bool Run(Playing& playing, double seconds);
  /// The events of `state` met from normalised time `from` to `to`, in order.
  bool FireEvents(Playing& playing, const AnimatorState& state, double from, double to, bool inclusive);
  /// The time of the first event after `time`, as FireEvents would meet it.
  static double NextEvent(const AnimatorState& state, double time);
  bool Fire(const AnimatorState& state, const AnimationEvent& event);
  void BeginState(const Request& request);
  void Reset();
  int Resolve(int stateHash, int layer, const char* what);
  AnimatorStateInfo Info(const Playing& playing) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<std::pair<int, int>> stateHashes_;  // short and full-path hash per state
  Playing current_, next_;
  bool fading_ = false;
  double fadeLength_ = 0, fadeElapsed_ = 0;  // seconds
  std::optional<Request> pending_;
  std::uint64_t generation_ = 0;  // bumps when the playback is replaced under a running advance
  std::unordered_map<int, float> floats_;
  std::unordered_map<int, bool> bools_;
  std::unordered_map<int, int> ints_;
  std::unordered_set<int> warnedHashes_;
  bool warnedLayer_ = false;
  AnimatorSystem* system_ = nullptr;
  std::size_t slot_ = 0;
};

}  // namespace engine
