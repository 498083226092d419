#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/log/Debug.h"

namespace engine {

namespace {
constexpr const char* APP_FOLDER = "squadforge";

struct FolderState {
  std::filesystem::path folder;
  bool chosen = false;
  std::uint64_t generation = 0;
};

FolderState& State() {
  static FolderState state;
  return state;
}

std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  // Relative values are invalid per the XDG rules and would depend on the working folder.
  return path.is_absolute() ? path : std::filesystem::path();
}
}  // namespace

std::filesystem::path DataFolder::Default() {
  if (auto xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / APP_FOLDER;
  if (auto home = FromEnvironment("HOME"); !home.empty()) return home / ".local" / "share" / APP_FOLDER;
  Debug::LogWarning(Format("Neither XDG_DATA_HOME nor HOME is set; keeping data in ./{0}", APP_FOLDER));
  return std::filesystem::path(APP_FOLDER);
}

void DataFolder::Set(const std::filesystem::path& folder) {
  std::filesystem::path chosen = folder.empty() ? Default() : folder;
  // "a/b/" and "a/b" must name the same files for both ways of joining names.
  if (!chosen.has_filename() && chosen.has_relative_path()) chosen = chosen.parent_path();

  std::error_code ec;
  std::filesystem::create_directories(chosen, ec);
  if (ec || !std::filesystem::is_directory(chosen, ec))
    Debug::LogError(Format("Could not create the data folder {0}: {1}", chosen.string(),
                           ec ? ec.message() : std::string("not a folder")));

  auto& s = State();
  s.folder = std::move(chosen);
  s.chosen = true;
  ++s.generation;
}

const std::filesystem::path& DataFolder::Get() {
  if (!State().chosen) Set(Default());
  return State().folder;
}

std::uint64_t DataFolder::Generation() {
  Get();
  return State().generation;
}

}  // namespace engine
