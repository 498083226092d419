#pragma once
// The second analytics platform: it checks its own dependencies before it can
// be used, takes the user's consent settings, and logs events with typed
// parameters.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Enum.h"

namespace platform {

SF_ENUM(DependencyStatus, Available = 0, UnavailableDisabled = 1, UnavailableInvalid = 2, UnavailableMissing = 3,
        UnavailablePermission = 4, UnavailableUpdaterequired = 5, UnavailableUpdating = 6, UnavailableOther = 7)

enum class ConsentValue { Granted, Denied };

struct ConsentSettings {
  ConsentValue adStorage = ConsentValue::Denied;
  ConsentValue adPersonalization = ConsentValue::Denied;
  ConsentValue adUserData = ConsentValue::Denied;
};

using ParameterValue = std::variant<std::string, std::int64_t, double>;
using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

class ISecondAnalytics {
 public:
  virtual ~ISecondAnalytics() = default;

  /// Checks and, where it can, fixes the platform's dependencies.  `done` may
  /// be called on any thread, or before this returns.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
  virtual void SetConsent(const ConsentSettings& consent) = 0;
  virtual void LogEvent(std::string_view name, const Parameters& parameters) = 0;
};

}  // namespace platform
