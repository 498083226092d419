#pragma once
// What the ad-mediation platform tells about one ad impression.
#include <cstdio>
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

  std::string ToString() const {
    char amount[32] = "none";
    if (revenue) std::snprintf(amount, sizeof(amount), "%g", *revenue);
    return "adNetwork: " + adNetwork + ", adFormat: " + adFormat + ", adUnitId: " + adUnitId +
           ", adUnitName: " + adUnitName + ", country: " + country + ", revenue: " + amount;
  }
};

}  // namespace platform
