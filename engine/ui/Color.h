/*
 * Holds a colour as four floats with channel-wise arithmetic, which is what ValueTween needs to
 * blend one like a number. The operators don't clamp, so results can leave 0..1.
 */
#pragma once
// An RGBA colour with float channels in 0..1, as UI graphics use it.
#include <string>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

  constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }

  constexpr Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
  // Channels may go negative: BLACK - WHITE is (-1, -1, -1, 0), a change that can be scaled and
  // added back to WHITE.
  constexpr Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b, a - o.a); }
  constexpr Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }
  // Compares floats exactly, so a computed colour may differ from a constant by rounding.
  constexpr bool operator==(const Color&) const = default;

  // Color is still incomplete here, so the constants get their values below the struct.
  static const Color WHITE;
  static const Color BLACK;
  static const Color CLEAR;
  static const Color RED;
  static const Color GREEN;
  static const Color BLUE;
};

inline constexpr Color Color::WHITE{1, 1, 1, 1};
inline constexpr Color Color::BLACK{0, 0, 0, 1};
inline constexpr Color Color::CLEAR{0, 0, 0, 0};
inline constexpr Color Color::RED{1, 0, 0, 1};
inline constexpr Color Color::GREEN{0, 1, 0, 1};
inline constexpr Color Color::BLUE{0, 0, 1, 1};

/// Channel-wise a + (b - a) * t, t clamped to [0, 1].
Color Lerp(const Color& a, const Color& b, float t);
std::string ToString(const Color& c);

}  // namespace engine
