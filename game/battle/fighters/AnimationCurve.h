#pragma once
#include <span>
#include <vector>

namespace game {

/// One key of a curve: the value at a time and the slopes arriving at it and
/// leaving it.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

/// A value over time made of keys joined by cubic Hermite segments: each
/// segment follows the out-tangent of its first key and the in-tangent of its
/// second.  Before the first key and after the last the curve holds that
/// key's value; an empty curve is 0 everywhere.  An infinite tangent makes
/// its segment a step that keeps the first key's value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  /// Rises from 0 at time 0 to `height` at 0.5 and back to 0 at 1, like a
  /// thrown object's height.
  static AnimationCurve Arc(float height);

  /// Keeps the keys sorted by time; a key at the time of an existing one
  /// replaces it.  Returns the key's index.
  int AddKey(Keyframe key);
  std::span<const Keyframe> keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace game
