#pragma once
// What an Animator plays: named states, each a clip of some length that loops
// or holds at its end and calls events at points of its playback.  Controllers
// are content: the game keeps them as JSON in content/ and registers them by
// name (AnimatorControllers).
//
// JSON form (unknown keys are ignored):
//   { "name": "Soldier", "defaultState": "Idle",
//     "states": [ { "name": "Idle", "length": 1.2, "loop": true },
//                 { "name": "Shoot", "length": 0.4,
//                   "events": [ { "normalizedTime": 0.25, "function": "Shoot",
//                                 "intParameter": 1, "floatParameter": 0.5,
//                                 "stringParameter": "rifle" } ] } ] }
// `defaultState` may be left out (the first state); `loop` defaults to false,
// `events` to none and the parameters to 0 / "".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

struct AnimatorState {
  std::string name;
  /// Seconds the clip lasts at speed 1; positive.
  float length = 1;
  bool loop = false;
  /// In ascending normalizedTime (loading and registering sort them).
  std::vector<AnimationEvent> events;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorState> states;
  /// Empty: the first state.
  std::string defaultState;

  /// One controller from its JSON object; nullopt with `error` naming the
  /// field at fault (e.g. "states[1].length: must be a positive number").
  static std::optional<AnimatorController> FromJson(std::string_view text, std::string& error);
  /// A single controller object or an array of them.
  static std::optional<std::vector<AnimatorController>> ListFromJson(std::string_view text, std::string& error);

  /// What is wrong with a controller built in code (empty when nothing);
  /// sorts each state's events on the way.
  std::string Prepare();

  /// The index of the state whose name hashes to `stateHash`, or -1.
  int FindState(int stateHash) const;
  /// The index of the default state (0 when defaultState names none).
  int DefaultStateIndex() const;
};

}  // namespace engine
