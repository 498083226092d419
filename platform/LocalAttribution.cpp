#include "platform/LocalAttribution.h"

#include "engine/log/Debug.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/JsonLines.h"

namespace platform {

namespace {
nlohmann::ordered_json ToObject(const TextValues& values) {
  // Starting from an explicit object makes an empty set of values come out as {} rather than null.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) json[key] = value;
  return json;
}
}  // namespace

std::filesystem::path LocalAttribution::FilePath() { return DataFile(FILE_NAME); }

LocalAttribution::LocalAttribution(LocalAttributionSettings settings) : settings_(std::move(settings)) {}

void LocalAttribution::InitSDK(std::string_view devKey) {
  // The key is a credential: only whether one was given is worth a line.
  if (devKey.empty()) engine::Debug::LogWarning("Attribution started without a developer key");
  initialised_ = true;
}

void LocalAttribution::StartSDK() {
  if (!initialised_) {
    engine::Debug::LogError("Attribution was started before InitSDK");
    return;
  }
  // Like the platform's own record on a device: the first start in this data
  // folder is the first launch.
  firstLaunch_ = engine::Prefs::GetInt(LAUNCHED_KEY, 0) == 0;
  if (firstLaunch_) engine::Prefs::SetInt(LAUNCHED_KEY, 1);
  conversionPending_ = true;
}

void LocalAttribution::Update() {
  if (!conversionPending_) return;
  conversionPending_ = false;
  const char* organic = firstLaunch_ ? ORGANIC_FIRST_LAUNCH : ORGANIC_PAYLOAD;
  onConversionDataSuccess.Invoke(settings_.conversionPayload.value_or(organic));
}

void LocalAttribution::LogAdRevenue(const AdRevenue& revenue, const TextValues& extra) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["ad_revenue"] = {{"monetization_network", revenue.monetizationNetwork},
                        {"mediation_network", revenue.mediationNetwork},
                        {"currency", revenue.currency},
                        {"revenue", revenue.revenue}};
  line["params"] = ToObject(extra);
  AppendJsonLine(FilePath(), line, "ad revenue", repairedFile_);
}

void LocalAttribution::SendEvent(std::string_view name, const TextValues& values) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = std::string(name);
  line["values"] = ToObject(values);
  AppendJsonLine(FilePath(), line, "attribution event " + std::string(name), repairedFile_);
}

void LocalAttribution::AFLog(std::string_view method, std::string_view text) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["log"] = std::string(method);
  line["text"] = std::string(text);
  AppendJsonLine(FilePath(), line, "an attribution log line", repairedFile_);
}

}  // namespace platform
