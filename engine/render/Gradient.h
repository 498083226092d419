#pragma once
// A colour that varies over t in [0, 1]: colour keys give r, g, b and alpha
// keys give a, each blended between the neighbouring keys (or held at the
// key at or after t in Fixed mode).  Before the first key and after the last
// a gradient holds that key's value; without colour keys it is white, without
// alpha keys opaque.
#include <span>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/ui/Color.h"

namespace engine {

SF_ENUM(GradientMode, Blend = 0, Fixed = 1)

struct GradientColorKey {
  Color color;  // its alpha is ignored
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  GradientMode mode = GradientMode::Blend;

  /// Keys are kept sorted by time; times are clamped to [0, 1].
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  std::span<const GradientColorKey> colorKeys() const { return colorKeys_; }
  std::span<const GradientAlphaKey> alphaKeys() const { return alphaKeys_; }

  /// The colour at t (clamped to [0, 1]).
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
