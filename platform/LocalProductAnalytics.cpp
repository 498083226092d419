/*
 * Turns each event, attribution text and profile attribute into one JSON object and appends it to
 * a file in the data folder. The path is worked out again at each write, and Activate only stores
 * the configuration, so writing does not wait for it.
 */
#include "platform/LocalProductAnalytics.h"

#include <string>
#include <utility>

#include "platform/JsonLines.h"

namespace platform {

std::filesystem::path LocalProductAnalytics::FilePath() { return DataFile(FILE_NAME); }

void LocalProductAnalytics::Activate(const ProductAnalyticsConfig& config) { config_ = config; }

void LocalProductAnalytics::SendEvent(std::string_view name, std::string_view params, bool flush) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = std::string(name);
  nlohmann::ordered_json values = ParamsOf(params);
  // Null from ParamsOf becomes {}, so a line never carries "params":null.
  line["params"] = values.is_null() ? nlohmann::ordered_json::object() : std::move(values);
  line["flush"] = flush;
  AppendJsonLine(FilePath(), line, "analytics event " + std::string(name), repairedFile_);
}

void LocalProductAnalytics::ReportExternalAttribution(std::string_view source, std::string_view data) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["external_attribution"] = std::string(source);
  // Stored as a JSON string, not parsed: {"a":1} is written as "{\"a\":1}".
  line["data"] = std::string(data);
  AppendJsonLine(FilePath(), line, "attribution data", repairedFile_);
}

void LocalProductAnalytics::ReportUserProfileAttribute(std::string_view name, std::string_view value) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["profile"] = nlohmann::ordered_json::object();
  line["profile"][std::string(name)] = std::string(value);
  AppendJsonLine(FilePath(), line, "a profile attribute", repairedFile_);
}

}  // namespace platform
