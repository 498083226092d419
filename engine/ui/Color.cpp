/*
 * Blends two colours, alpha included, and formats a colour as text with three decimals a channel.
 */
#include "engine/ui/Color.h"

#include <fmt/format.h>

#include "engine/math/Math.h"

namespace engine {

Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }

std::string ToString(const Color& c) { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a); }

}  // namespace engine
