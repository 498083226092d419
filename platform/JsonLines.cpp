#include "platform/JsonLines.h"

#include <exception>
#include <fstream>
#include <string>

#include "engine/log/Debug.h"
#include "engine/storage/DataFolder.h"

namespace platform {

std::filesystem::path DataFile(std::string_view file) { return engine::DataFolder::Get() / std::string(file); }

void AppendJsonLine(const std::filesystem::path& path, const nlohmann::ordered_json& line, std::string_view what) {
  try {
    // An event stream only ever grows, so it is appended to rather than
    // rewritten whole like the record files.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) out.flush();
    if (!out) engine::Debug::LogError(engine::Format("Could not write {0} to {1}", what, path.string()));
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Format("Could not write {0} to {1}: {2}", what, path.string(), e.what()));
  }
}

}  // namespace platform
