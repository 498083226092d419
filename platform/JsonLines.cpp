#include "platform/JsonLines.h"

#include <exception>
#include <mutex>
#include <set>
#include <string>

#include "engine/log/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"

namespace platform {

std::filesystem::path DataFile(std::string_view file) { return engine::DataFolder::Get() / std::string(file); }

void AppendJsonLine(const std::filesystem::path& path, const nlohmann::ordered_json& line, std::string_view what) {
  try {
    // An event stream only ever grows, so it is appended to rather than
    // rewritten whole like the record files; each line goes out whole or not
    // at all, after a torn line left by a killed run is cut off (once per file
    // and process).
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    static std::mutex mutex;
    static std::set<std::filesystem::path> repaired;
    {
      std::lock_guard lock(mutex);
      if (repaired.insert(path).second) engine::RepairTornLastLine(path);
    }
    if (!engine::AppendWhole(path, text))
      engine::Debug::LogError(engine::Format("Could not write {0} to {1}", what, path.string()));
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("Could not write {0} to {1}: {2}", what, path.string(), e.what()));
  }
}

}  // namespace platform
