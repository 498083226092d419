#include "platform/LocalProductAnalytics.h"

#include <exception>

#include "engine/log/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"

namespace platform {

std::filesystem::path LocalProductAnalytics::FilePath() { return engine::DataFolder::Get() / FILE_NAME; }

void LocalProductAnalytics::Activate(const ProductAnalyticsConfig& config) { config_ = config; }

void LocalProductAnalytics::SendEvent(std::string_view name, const nlohmann::ordered_json& params, bool flush) {
  std::filesystem::path path;
  try {
    path = FilePath();
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = std::string(name);
    line["params"] = params.is_null() ? nlohmann::ordered_json::object() : params;
    line["flush"] = flush;
    // An event stream only ever grows, so it is appended to rather than
    // rewritten whole like the record files; each event goes out as a whole
    // line or not at all, after a torn line left by a killed run is cut off.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (repairedFile_ != path) {
      engine::RepairTornLastLine(path);
      repairedFile_ = path;
    }
    if (!engine::AppendWhole(path, text))
      engine::Debug::LogError(engine::Format("Could not write analytics event {0} to {1}", name, path.string()));
  } catch (const std::exception& e) {
    engine::Debug::LogError(
        engine::Format("Could not write analytics event {0} to {1}: {2}", name, path.string(), e.what()));
  }
}

}  // namespace platform
