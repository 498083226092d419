#include "platform/JsonLines.h"

#include <exception>
#include <string>

#include "engine/log/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"

namespace platform {

std::filesystem::path DataFile(std::string_view file) { return engine::DataFolder::Get() / std::string(file); }

void AppendJsonLine(const std::filesystem::path& path, const nlohmann::ordered_json& line, std::string_view what,
                    std::filesystem::path& repairedFile) {
  try {
    // An event stream only ever grows, so it is appended to rather than
    // rewritten whole like the record files; each line goes out whole or not
    // at all, after a torn line left by a killed run is cut off (once per file
    // and process).
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (repairedFile != path) {
      engine::RepairTornLastLine(path);
      repairedFile = path;
    }
    engine::AppendWhole(path, text, what);  // a failure is logged there
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("Could not write {0} to {1}: {2}", what, path.string(), e.what()));
  }
}

nlohmann::ordered_json ParamsOf(std::string_view text) {
  if (text.empty()) return nullptr;
  auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::string(text);
  return parsed;
}

}  // namespace platform
