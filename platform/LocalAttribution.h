#pragma once
// Stand-in for the install-attribution platform on a desktop run.  Revenue,
// events and its own log lines are appended as JSON lines to attribution.jsonl
// in the data folder.  At the first Update after StartSDK it reports the
// conversion payload it was given (LocalAttributionSettings, the executable's
// --conversion option), or an organic install: a first launch when no earlier
// start was recorded in the data folder's key-value store (LAUNCHED_KEY).
#include <filesystem>
#include <optional>
#include <string>

#include "platform/IAttribution.h"

namespace platform {

struct LocalAttributionSettings {
  /// The conversion data to report, a JSON object as text; none: organic.
  std::optional<std::string> conversionPayload;
};

class LocalAttribution : public IAttribution {
 public:
  static constexpr const char* FILE_NAME = "attribution.jsonl";
  static constexpr const char* ORGANIC_FIRST_LAUNCH = R"({"af_status":"Organic","is_first_launch":true})";
  static constexpr const char* ORGANIC_PAYLOAD = R"({"af_status":"Organic","is_first_launch":false})";
  /// Key-value setting: 1 once the platform has been started in this data folder.
  static constexpr const char* LAUNCHED_KEY = "attributionLaunched";
  static std::filesystem::path FilePath();

  explicit LocalAttribution(LocalAttributionSettings settings = {});

  void SetOutOfStore(std::string_view) override {}
  void SetIsDebug(bool) override {}
  void InitSDK(std::string_view devKey) override;
  void EnableTCFDataCollection(bool) override {}
  void StartSDK() override;
  void Update() override;

  void LogAdRevenue(const AdRevenue& revenue, const TextValues& extra) override;
  void SendEvent(std::string_view name, const TextValues& values) override;
  void AFLog(std::string_view method, std::string_view text) override;

 private:
  LocalAttributionSettings settings_;
  bool initialised_ = false;
  bool conversionPending_ = false;
  bool firstLaunch_ = false;
  std::filesystem::path repairedFile_;  // whose torn last line was cut off
};

}  // namespace platform
