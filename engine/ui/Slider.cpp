/*
 * Keeps a number within two bounds and tells listeners when it moves. Each setter ends in Set, and
 * the bound setters store the new limit first so that the old value is judged against the new
 * range.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log/Debug.h"
#include "engine/math/Math.h"

namespace engine {

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const { return InverseLerp(minValue_, maxValue_, value_); }

void Slider::SetNormalizedValue(float t) { Set(Lerp(minValue_, maxValue_, t), true); }

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue_, maxValue_);
  float hi = std::max(minValue_, maxValue_);
  // NaN differs even from itself, so the equality check below would never stop it.
  if (std::isnan(v)) v = lo;
  float next = Clamp(v, lo, hi);
  if (wholeNumbers_) {
    next = std::round(next);
    // Rounding can step outside fractional bounds: with 0.2 to 2.6, 0.2 rounds to 0 and becomes 1,
    // while 2.6 rounds to 3 and becomes 2.
    if (next < lo) next = std::ceil(lo);
    if (next > hi) next = std::floor(hi);
  }
  if (next == value_) return;
  // Stored before the call, so listeners that read the slider see the new value.
  value_ = next;
  if (!notify) return;
  try {
    onValueChanged.Invoke(value_);
  } catch (const std::exception& e) {
    Debug::LogError(Format("Value listener of '{0}' failed: {1}", name(), e.what()));
  } catch (...) {
    Debug::LogError(Format("Value listener of '{0}' failed", name()));
  }
}

}  // namespace engine
