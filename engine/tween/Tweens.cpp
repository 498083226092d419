/*
 * Builds tween cores, registers them with the running engine's TweenSystem and returns handles to
 * them. Component tweens go through MakeFor, which guards access to the component and binds it as
 * the target, while the To overloads use the caller's functions and bind nothing. The handle is
 * weak, so a core must be added to the system before the local shared pointer goes away. With no
 * engine running, creating a tween logs an error and gives an empty handle, on which chained
 * settings do nothing.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// NaN, infinity and negative values all become 0; a tween of length 0 reaches its end in its first
// step.
double Seconds(float s) { return std::isfinite(s) ? std::max(0.0, static_cast<double>(s)) : 0.0; }

TweenSystem* System() {
  TweenSystem* s = TweenSystem::Current();
  if (!s) Debug::LogError("Tween not created: no engine is running");
  return s;
}

// The getter and setter are only stored here and not called, so the start value is the one found
// when the tween starts, after its delay, and not the one at creation.
template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration, const Object* target) {
  TweenSystem* system = System();
  if (!system) return {};
  auto core = std::make_shared<detail::ValueTween<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endValue = endValue;
  core->duration = Seconds(duration);
  // Lets KillTweensOf find the tween, and lets it die silently once the object is gone.
  if (target) {
    core->hasTarget = true;
    core->target = target->life();
  }
  system->Add(core);
  return Tween(core);
}

// Getter and setter for a member of a component, safe should it die mid-frame.
template <class C, class T, class Get, class Set>
Tween MakeFor(C& component, T endValue, float duration, Get get, Set set) {
  // The lambdas capture this by value and test it on each call. The core checks its target before
  // a step, but the component can still die between that check and the access; then the getter
  // gives a default value and the setter does nothing.
  Ref<C> ref(&component);
  // T is spelled out because a lambda does not deduce the std::function parameters of Make.
  return Make<T>([ref, get]() -> T { return ref ? get(*ref) : T{}; },
                 [ref, set](T v) {
                   if (C* c = ref.get()) set(*c, v);
                 },
                 endValue, duration, &component);
}

}  // namespace

Tween Tweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
  return MakeFor(
      group, endAlpha, duration, [](CanvasGroup& g) { return g.alpha(); },
      [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

// Writes alpha alone, so red, green and blue can be changed by other code while the fade runs.
Tween Tweens::Fade(Graphic& graphic, float endAlpha, float duration) {
  return MakeFor(
      graphic, endAlpha, duration, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; });
}

// Writes all of the color, alpha included. Run together with a Fade on the same graphic, the tween
// stepped later in the frame decides the alpha.
Tween Tweens::ColorTo(Graphic& graphic, Color endColor, float duration) {
  return MakeFor(
      graphic, endColor, duration, [](Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; });
}

Tween Tweens::FillAmount(Image& image, float endAmount, float duration) {
  return MakeFor(
      image, endAmount, duration, [](Image& i) { return i.fillAmount(); },
      [](Image& i, float v) { i.SetFillAmount(v); });
}

Tween Tweens::Move(Transform& transform, Vector3 endPosition, float duration) {
  return MakeFor(
      transform, endPosition, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, Vector3 p) { t.SetPosition(p); });
}

Tween Tweens::LocalMove(Transform& transform, Vector3 endPosition, float duration) {
  return MakeFor(
      transform, endPosition, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 p) { t.SetLocalPosition(p); });
}

Tween Tweens::Scale(Transform& transform, Vector3 endScale, float duration) {
  return MakeFor(
      transform, endScale, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 s) { t.SetLocalScale(s); });
}

// One factor for all three axes: 2 scales towards (2, 2, 2).
Tween Tweens::Scale(Transform& transform, float endScale, float duration) {
  return Scale(transform, Vector3(endScale, endScale, endScale), duration);
}

Tween Tweens::AnchorPos(RectTransform& rect, Vector2 endPosition, float duration) {
  return MakeFor(
      rect, endPosition, duration, [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vector2 p) { r.SetAnchoredPosition(p); });
}

// Without a target the tween does not end with any object, and KillTweensOf and IsTweening do not
// find it. What the functions refer to must outlive the tween, unless the caller binds it with
// SetTarget or kills it in time.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  return Make<float>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                 float duration) {
  return Make<Vector2>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float duration) {
  return Make<Vector3>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
  return Make<Color>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

// The wait is the tween's duration and the action its OnComplete. Kill() therefore cancels the
// call, while Kill(true) or Complete runs it at once. Setting OnComplete on the returned handle
// replaces the action. Even with 0 seconds the action waits for a tween phase and does not run
// inside this call.
Tween Tweens::DelayedCall(float seconds, std::function<void()> action, bool ignoreTimeScale) {
  TweenSystem* system = System();
  if (!system) return {};
  auto core = std::make_shared<detail::IdleTween>();
  core->duration = Seconds(seconds);
  core->ease = Ease::Linear;
  core->ignoreTimeScale = ignoreTimeScale;
  core->onComplete = std::move(action);
  system->Add(core);
  return Tween(core);
}

// The sequence is registered while still empty, and its first step closes it to editing. Build it
// before the next tween phase, or pause it meanwhile, since a paused tween does not start. Left
// empty, it has a duration of 0 and completes in its first step.
Sequence Tweens::NewSequence() {
  TweenSystem* system = System();
  if (!system) return {};
  auto core = std::make_shared<detail::SequenceCore>();
  system->Add(core);
  return Sequence(core);
}

// Asks TweenSystem directly and not through System(), because having no engine is no error here:
// there is nothing to kill, and the answer is 0.
int Tweens::KillTweensOf(const Object& target, bool complete) {
  TweenSystem* system = TweenSystem::Current();
  return system ? system->KillTweensOf(target, complete) : 0;
}

// Paused tweens are included. A sequence counts as one, and its children are killed along with it.
int Tweens::KillAll(bool complete) {
  TweenSystem* system = TweenSystem::Current();
  return system ? system->KillAll(complete) : 0;
}

// Looks only at tweens driven on their own: for an object moved solely by a tween inside a
// sequence this is false, unless the sequence itself is bound to that object.
bool Tweens::IsTweening(const Object& target) {
  TweenSystem* system = TweenSystem::Current();
  return system && system->IsTweening(target);
}

}  // namespace engine
