#pragma once
// A call a clip makes at a point of its playback: the named function of the
// object's event targets, with optional parameters.
#include <string>

namespace engine {

struct AnimationEvent {
  /// Where in the clip, 0 (start) to 1 (end).
  float normalizedTime = 0;
  std::string function;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

}  // namespace engine
