#pragma once
// The fields of the install-attribution platform's conversion data that the
// services layer reads.  The payload is outside input: it is parsed without
// exceptions, and a field of an unexpected type counts as absent.
#include <optional>
#include <string>
#include <string_view>

#include "game/services/UtcClock.h"

namespace game {

struct ConversionData {
  /// The payload was a JSON object.
  bool valid = false;
  /// A bool, or the text "true" / "false" in any case.
  std::optional<bool> isFirstLaunch;
  std::optional<std::string> mediaSource;
  std::optional<std::string> campaign;
  /// "install_time" was there (not null), whether or not it parsed.
  bool hasInstallTime = false;
  std::optional<UtcTime> installTime;

  static ConversionData Parse(std::string_view json);
};

}  // namespace game
