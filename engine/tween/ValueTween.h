#pragma once
// A tween of one value read and written through a getter and a setter.  T
// needs +, - and * float (float, vectors, Color).  Internal to the tween module.
#include <algorithm>
#include <functional>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

template <class T>
class ValueTween : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T endValue{};

  void Startup() override {
    startValue_ = getter();
    T end = relative ? startValue_ + endValue : endValue;
    change_ = end - startValue_;
  }

  void Render(double time, bool) override {
    Place p = Locate(time);
    float progress = static_cast<float>(p.forward ? p.fraction : 1.0 - p.fraction);
    float eased = EaseValue(ease, progress, overshoot);
    T base = startValue_;
    if (loopType == LoopType::Incremental) base = startValue_ + change_ * static_cast<float>(p.loop);
    if (outerIncrements != 0) base = base + WholeChange() * static_cast<float>(outerIncrements);
    setter(base + change_ * eased);
  }

 private:
  // From the start of its timeline to its end, all loops played.
  T WholeChange() const {
    const int n = std::max(loops, 1);
    if (loopType == LoopType::Incremental) return change_ * static_cast<float>(n);
    if (loopType == LoopType::Yoyo && n % 2 == 0) return change_ * 0.0f;
    return change_;
  }

  T startValue_{};
  T change_{};
};

}  // namespace engine::detail
