#pragma once
// What the ad-mediation platform tells about one ad impression.
#include <optional>
#include <string>

namespace platform {

struct ImpressionData {
  std::string adNetwork;
  std::string adFormat;
  std::string adUnitId;
  std::string adUnitName;
  /// Two-letter country code of the viewer.
  std::string country;
  /// US dollars; absent when the network does not report it.
  std::optional<double> revenue;
};

}  // namespace platform
