#pragma once
// A value between a minimum and a maximum, picked by dragging a handle.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider : public Selectable {
 public:
  float minValue() const { return minValue_; }
  /// Changing a bound re-clamps the value (and notifies if it moved).
  void SetMinValue(float v);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);

  float value() const { return value_; }
  /// Clamped to the bounds (rounded with wholeNumbers); onValueChanged is raised
  /// only when the stored value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// Where the value lies between the bounds, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  UIEvent<float> onValueChanged;

 private:
  void Set(float v, bool notify);

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace engine
