#include "engine/storage/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/log/Debug.h"

namespace engine {

namespace {
bool simulateCrashBeforeRename = false;

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// A dot name with a suffix no record uses, so a leftover from a crash is never
// read as a record; the next write truncates and reuses it.
std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
  // Appended piece by piece: "." + name trips a false overlap warning of GCC 12 at -O3.
  std::string name = ".";
  name += path.filename().string();
  name += ".tmp";
  return path.parent_path() / name;
}

bool WriteAll(int fd, std::string_view text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// Makes the rename itself durable; a failure here still leaves a complete file.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Fail(const std::filesystem::path& path, std::string_view what, int error) {
  Debug::LogError(Format("Could not write {0}: {1} ({2})", path.string(), what, ErrnoText(error)));
  return false;
}
}  // namespace

namespace testing {
void SimulateCrashBeforeRename(bool on) { simulateCrashBeforeRename = on; }
}  // namespace testing

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  try {
    if (!FileExists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Debug::LogError(Format("Could not open {0} for reading", path.string()));
      return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
      Debug::LogError(Format("Could not read {0}", path.string()));
      return std::nullopt;
    }
    return text;
  } catch (const std::exception& e) {
    Debug::LogError(Format("Could not read {0}: {1}", path.string(), e.what()));
    return std::nullopt;
  }
}

bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text) {
  try {
    if (!path.has_filename()) return Fail(path, "no file name", EINVAL);
    const std::filesystem::path temporary = TemporaryFor(path);

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(path, "cannot create " + temporary.string(), errno);

    int error = 0;
    const char* step = nullptr;
    if (!WriteAll(fd, text)) {
      error = errno;
      step = "write failed";
    } else if (::fsync(fd) != 0) {
      error = errno;
      step = "flush failed";
    }
    if (::close(fd) != 0 && step == nullptr) {
      error = errno;
      step = "close failed";
    }
    if (step != nullptr) {
      ::unlink(temporary.c_str());
      return Fail(path, step, error);
    }

    if (simulateCrashBeforeRename) return false;

    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      error = errno;
      ::unlink(temporary.c_str());
      return Fail(path, "rename failed", error);
    }
    SyncFolder(path.parent_path());
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(Format("Could not write {0}: {1}", path.string(), e.what()));
    return false;
  }
}

bool MoveAside(const std::filesystem::path& path, std::string_view suffix) {
  try {
    std::filesystem::path target = path;
    target += suffix;
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
      Debug::LogError(Format("Could not move {0} aside to {1}: {2}", path.string(), target.string(), ec.message()));
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(Format("Could not move {0} aside: {1}", path.string(), e.what()));
    return false;
  }
}

}  // namespace engine
