#pragma once
// Where tweens are made.  A tween made for a component is bound to it: it dies
// silently (no callbacks) when the component or its object is destroyed, and
// KillTweensOf(component) finds it.  Start values are read when the tween
// starts (after its delay), so a fade runs from whatever alpha is current then.
// Defaults: ease OutQuad, game time (stops at time scale 0), one loop.
#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"

namespace engine {

class Object;
class Transform;
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class Tweens {
 public:
  static Tween Fade(CanvasGroup& group, float endAlpha, float duration);
  /// The alpha of an Image's or Text's colour.
  static Tween Fade(Graphic& graphic, float endAlpha, float duration);
  static Tween ColorTo(Graphic& graphic, Color endColor, float duration);
  static Tween FillAmount(Image& image, float endAmount, float duration);
  /// World position.
  static Tween Move(Transform& transform, Vector3 endPosition, float duration);
  static Tween LocalMove(Transform& transform, Vector3 endPosition, float duration);
  static Tween Scale(Transform& transform, Vector3 endScale, float duration);
  static Tween Scale(Transform& transform, float endScale, float duration);
  static Tween AnchorPos(RectTransform& rect, Vector2 endPosition, float duration);

  /// Any value through a getter and a setter; bound to nothing unless SetTarget is called.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

  /// Runs `action` after `seconds` (as its OnComplete).
  static Tween DelayedCall(float seconds, std::function<void()> action, bool ignoreTimeScale = false);
  static Sequence NewSequence();

  /// Kills the tweens bound to `target`; see TweenSystem::KillTweensOf.
  static int KillTweensOf(const Object& target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object& target);
};

}  // namespace engine
