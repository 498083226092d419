#pragma once
// Dates as text: ISO 8601 in the stored records, and the attribution
// platform's install times ("2024-01-15 10:20:30.123").
#include <optional>
#include <string>
#include <string_view>

#include "game/services/UtcClock.h"

namespace game {

/// "2024-01-15T10:20:30.123Z".
std::string UtcToIso(UtcTime time);
/// "YYYY-MM-DD", a 'T' or a space, "hh:mm:ss", an optional fraction, then
/// nothing, 'Z' or an offset "+hh:mm" / "-hh:mm".  Nothing for any other text
/// or a date outside the years 1970 to 2199.  Never throws.
std::optional<UtcTime> ParseUtcText(std::string_view text);

}  // namespace game
