#pragma once
// Stand-in for the second analytics platform on a desktop run: nothing to
// check, and each event, consent setting and collection switch is appended
// as a JSON line to second_analytics.jsonl in the data folder.
#include <filesystem>

#include "platform/ISecondAnalytics.h"

namespace platform {

class LocalSecondAnalytics : public ISecondAnalytics {
 public:
  static constexpr const char* FILE_NAME = "second_analytics.jsonl";
  static std::filesystem::path FilePath();

  /// Answers Available at once.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool on) override;
  void SetConsent(const ConsentSettings& consent) override;
  void LogEvent(std::string_view name, const Parameters& parameters) override;

 private:
  std::filesystem::path repairedFile_;  // whose torn last line was cut off
};

}  // namespace platform
