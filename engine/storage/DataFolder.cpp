#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  // An empty variable counts as unset, and the empty path returned sends Default on to its next
  // choice.
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  // Relative values are invalid per the XDG rules and would depend on the working folder.
  return path.is_absolute() ? path : std::filesystem::path();
}
}  // namespace

std::filesystem::path UserFolder(const char* xdgVariable, const std::filesystem::path& underHome) {
  if (auto xdg = FromEnvironment(xdgVariable); !xdg.empty()) return xdg / APP_FOLDER;
  if (auto home = FromEnvironment("HOME"); !home.empty()) return home / underHome / APP_FOLDER;
  return {};
}

std::filesystem::path DataFolder::Default() {
  if (auto folder = UserFolder("XDG_DATA_HOME", ".local/share"); !folder.empty()) return folder;
  Debug::LogWarning(Format("Neither XDG_DATA_HOME nor HOME is set; keeping data in ./{0}", APP_FOLDER));
  return std::filesystem::path(APP_FOLDER);
}

bool DataFolder::Set(const std::filesystem::path& folder) {
  std::filesystem::path chosen = folder.empty() ? Default() : folder;
  // "a/b/" and "a/b" must name the same files for both ways of joining names.
  if (!chosen.has_filename() && chosen.has_relative_path()) chosen = chosen.parent_path();

  std::error_code ec;
  std::filesystem::create_directories(chosen, ec);
  const bool made = !ec && std::filesystem::is_directory(chosen, ec);
  if (!made)
    Debug::LogError(Format("Could not create the data folder {0}: {1}", chosen.string(),
                           ec ? ec.message() : std::string("not a folder")));

  auto& s = State();
  // Stored even when creation failed, so later writes fail here instead of landing in the previous
  // folder.
  s.folder = std::move(chosen);
  s.chosen = true;
  ++s.generation;
  return made;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

bool DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  if (fd_ >= 0) return true;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = Format("the data folder {0} is not a folder that can be created", folder.string());
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = Format("the data folder {0} cannot be written ({1})", folder.string(),
                   std::error_code(errno, std::generic_category()).message());
    return false;
  }
  const auto path = folder / FILE_NAME;
  // Neither through a link nor blocking on a FIFO in the lock's place.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  struct stat info {};
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    error = Format("the lock file {0} cannot be used: it is not a regular file", path.string());
    return false;
  }
  if (fd < 0) {
    const int e = errno;
    error = Format("the lock file {0} cannot be opened ({1})", path.string(),
                   e == ELOOP ? std::string("it is a link, which is not followed")
                              : std::error_code(e, std::generic_category()).message());
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    error = e == EWOULDBLOCK ? Format("the data folder {0} is in use by another run", folder.string())
                             : Format("the data folder {0} cannot be locked ({1})", folder.string(),
                                      std::error_code(e, std::generic_category()).message());
    return false;
  }
  fd_ = fd;
  return true;
}

const std::filesystem::path& DataFolder::Get() {
  if (!State().chosen) Set(Default());
  return State().folder;
}

std::uint64_t DataFolder::Generation() {
  // Makes the first choice if none was made, so the count starts at 1 and does not change at a
  // later Get.
  Get();
  return State().generation;
}

}  // namespace engine
