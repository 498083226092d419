/*
 * Appends each consent setting, collection switch and event to one file as a JSON object. The
 * switch and the consent are only recorded: LogEvent consults neither and still writes after a
 * switch to off.
 */
#include "platform/LocalSecondAnalytics.h"

#include "platform/JsonLines.h"

namespace platform {

namespace {
// Any value other than Granted is written as denied.
const char* Text(ConsentValue s) { return s == ConsentValue::Granted ? "granted" : "denied"; }
}  // namespace

std::filesystem::path LocalSecondAnalytics::FilePath() { return DataFile(FILE_NAME); }

void LocalSecondAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // Runs before this call returns, so the caller must be ready for the answer beforehand; an empty
  // callback is skipped.
  if (done) done(DependencyStatus::Available);
}

void LocalSecondAnalytics::SetAnalyticsCollectionEnabled(bool on) {
  AppendJsonLine(FilePath(), {{"collection", on}}, "the collection switch", repairedFile_);
}

void LocalSecondAnalytics::SetConsent(const ConsentSettings& consent) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["consent"] = {{"ad_storage", Text(consent.adStorage)},
                     {"ad_personalization", Text(consent.adPersonalization)},
                     {"ad_user_data", Text(consent.adUserData)}};
  AppendJsonLine(FilePath(), line, "consent settings", repairedFile_);
}

void LocalSecondAnalytics::LogEvent(std::string_view name, const Parameters& parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Visiting the variant assigns the held type, so a number stays a number in the JSON.
  for (const auto& [key, value] : parameters) std::visit([&params, &k = key](const auto& v) { params[k] = v; }, value);
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = std::string(name);
  line["params"] = std::move(params);
  AppendJsonLine(FilePath(), line, "analytics event " + std::string(name), repairedFile_);
}

}  // namespace platform
