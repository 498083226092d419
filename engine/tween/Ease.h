#pragma once
// Easing curves: each maps progress t in [0, 1] to eased progress, 0 at the
// start and 1 at the end.  Back overshoots by `overshoot` (1.70158 gives the
// classic 10 %); Elastic and Back leave [0, 1] on the way.
#include "engine/core/Enum.h"

namespace engine {

SF_ENUM(Ease, Linear,
        InSine, OutSine, InOutSine,
        InQuad, OutQuad, InOutQuad,
        InCubic, OutCubic, InOutCubic,
        InQuart, OutQuart, InOutQuart,
        InQuint, OutQuint, InOutQuint,
        InExpo, OutExpo, InOutExpo,
        InCirc, OutCirc, InOutCirc,
        InElastic, OutElastic, InOutElastic,
        InBack, OutBack, InOutBack,
        InBounce, OutBounce, InOutBounce)

inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

/// Eased progress for t (clamped to [0, 1]).
float EaseValue(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

}  // namespace engine
