#include "engine/render/Gradient.h"

#include <algorithm>

#include "engine/math/Math.h"

namespace engine {

namespace {
// The value of a sorted key list at t: held outside the keys, blended (or
// held at the next key, in fixed mode) between them.  `get` reads one channel
// set as a Color so colour and alpha share the walk.
template <class Key, class Get>
Color Sample(std::span<const Key> keys, float t, GradientMode mode, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (t > b.time) continue;
    if (mode == GradientMode::Fixed) return get(b);
    const Key& a = keys[i - 1];
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    return Lerp(get(a), get(b), u);
  }
  return get(keys.back());
}
}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = Clamp01(k.time);
  for (auto& k : alphaKeys) k.time = Clamp01(k.time);
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
  t = Clamp01(t);
  Color out = Color::WHITE;
  if (!colorKeys_.empty())
    out = Sample(colorKeys(), t, mode, [](const GradientColorKey& k) { return k.color.WithAlpha(1); });
  if (!alphaKeys_.empty())
    out.a = Sample(alphaKeys(), t, mode, [](const GradientAlphaKey& k) { return Color(0, 0, 0, k.alpha); }).a;
  return out;
}

}  // namespace engine
