#pragma once
// The second analytics platform for tests: the dependency check waits until
// the test answers it; everything sent is recorded.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ISecondAnalytics.h"

namespace platform {

class FakeSecondAnalytics : public ISecondAnalytics {
 public:
  struct LoggedEvent {
    std::string name;
    Parameters parameters;
  };

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    ++dependencyChecks;
    pendingCheck = std::move(done);
  }
  void SetAnalyticsCollectionEnabled(bool on) override { collectionEnabled = on; }
  void SetConsent(const ConsentSettings& settings) override { consent = settings; }
  void LogEvent(std::string_view name, const Parameters& parameters) override {
    events.push_back({std::string(name), parameters});
  }

  /// Answers the pending dependency check (on the calling thread).
  void CompleteDependencyCheck(DependencyStatus status) {
    if (auto done = std::exchange(pendingCheck, nullptr)) done(status);
  }

  int dependencyChecks = 0;
  std::function<void(DependencyStatus)> pendingCheck;
  std::optional<bool> collectionEnabled;
  std::optional<ConsentSettings> consent;
  std::vector<LoggedEvent> events;
};

}  // namespace platform
