#include "engine/storage/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Debug.h"

namespace engine {

namespace {
WriteInterruption& Interruption() {
  static WriteInterruption interruption;
  return interruption;
}
bool Interrupted(WriteStage stage, const std::filesystem::path& path) {
  const WriteInterruption& interruption = Interruption();
  return interruption && interruption(stage, path);
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

struct Protected {
  std::mutex mutex;
  std::set<std::string> paths;
};
Protected& ProtectedPaths() {
  static Protected p;
  return p;
}

std::string Key(const std::filesystem::path& path) { return path.lexically_normal().string(); }

// A dot name with a suffix no record uses, so a leftover from a crash is never
// read as a record; the process id and a counter keep two writers (two
// instances, two writes of one file) from sharing it.
std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
  static std::atomic<unsigned long> counter{0};
  // Appended piece by piece: "." + name trips a false overlap warning of GCC 12 at -O3.
  std::string name = ".";
  name += path.filename().string();
  name += ".";
  name += std::to_string(::getpid());
  name += "-";
  name += std::to_string(counter++);
  name += ".tmp";
  return path.parent_path() / name;
}

bool IsTemporaryName(const std::string& name) {
  constexpr std::string_view SUFFIX = ".tmp";
  return name.size() > 1 + SUFFIX.size() && name.front() == '.' &&
         name.compare(name.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) == 0;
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
bool SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// The file this process last wrote at each path, text and folder flushed: the
// inode and its size and times as the write left them.  While the file there is
// still that one and holds that text, there is nothing left to flush.
struct Flushed {
  std::string folder;  // Key of the folder the file was renamed into
  std::string text;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
};
struct FlushedFiles {
  std::mutex mutex;
  std::map<std::string, Flushed> files;
};
FlushedFiles& FlushedByThisProcess() {
  static FlushedFiles f;
  return f;
}
// Only the record files of a run are remembered; past this many the memory starts over.
constexpr std::size_t REMEMBERED_FILES = 64;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameFile(const Flushed& f, const struct stat& st) {
  return f.device == st.st_dev && f.inode == st.st_ino && f.size == st.st_size && SameTime(f.modified, st.st_mtim) &&
         SameTime(f.changed, st.st_ctim);
}

// Notes the regular file now at `path` (not a link) as holding `text` flushed.
void RememberFlushed(const std::filesystem::path& path, std::string_view text) {
  struct stat st {};
  const bool regular = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  auto& f = FlushedByThisProcess();
  std::lock_guard lock(f.mutex);
  if (!regular) {
    f.files.erase(Key(path));
    return;
  }
  if (f.files.size() >= REMEMBERED_FILES) f.files.clear();
  f.files[Key(path)] = Flushed{Key(path.parent_path()), std::string(text), st.st_dev, st.st_ino,
                               st.st_size,           st.st_mtim,        st.st_ctim};
}

// Every file renamed into `folder`: its folder flush failed or never ran.
void ForgetFlushedIn(const std::filesystem::path& folder) {
  const std::string key = Key(folder);
  auto& f = FlushedByThisProcess();
  std::lock_guard lock(f.mutex);
  std::erase_if(f.files, [&](const auto& entry) { return entry.second.folder == key; });
}

// A file kept beside a record so that its next write swaps two names instead
// of creating a file and deleting one: it holds the record's text from before
// the last swap.  It is written again only once a folder flush begun after
// that swap has made the swap durable, since until then the disk may still
// know it as the record.
struct Spare {
  std::filesystem::path path;
  std::string folder;  // Key of the record's folder
  dev_t device = 0;
  ino_t inode = 0;
  unsigned long swap = 0;  // the number of the swap that made it
  bool settled = false;
  /// Whether `st` is the file this process left as the spare.
  bool Is(const struct stat& st) const { return st.st_dev == device && st.st_ino == inode; }
};
struct SpareFiles {
  std::mutex mutex;
  std::map<std::string, Spare> files;  // by the record's Key
  unsigned long swaps = 0;
};
SpareFiles& SparesOfThisProcess() {
  static SpareFiles s;
  return s;
}

// The spare of the record at `path`, handed over when it may be written; a
// spare the folder flush has not yet covered stays, and `unsettled` says so.
std::optional<Spare> TakeSpare(const std::filesystem::path& path, bool& unsettled) {
  auto& s = SparesOfThisProcess();
  std::lock_guard lock(s.mutex);
  auto it = s.files.find(Key(path));
  unsettled = it != s.files.end() && !it->second.settled;
  if (it == s.files.end() || unsettled) return std::nullopt;
  Spare spare = std::move(it->second);
  s.files.erase(it);
  return spare;
}

// Opens the spare for writing when it is still the file this process left
// there (a link, a replaced or a second name is not written through).
int OpenSpare(const Spare& spare) {
  int fd = ::open(spare.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || !spare.Is(st)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Notes the file the swap put at `spare` (the record's `old` file) as the
// record's spare; past REMEMBERED_FILES records the file is removed instead.
void KeepSpare(const std::filesystem::path& path, const std::filesystem::path& spare, const struct stat& old) {
  auto& s = SparesOfThisProcess();
  std::lock_guard lock(s.mutex);
  const std::string key = Key(path);
  if (s.files.size() >= REMEMBERED_FILES && s.files.count(key) == 0) {
    ::unlink(spare.c_str());
    return;
  }
  s.files[key] = Spare{spare, Key(path.parent_path()), old.st_dev, old.st_ino, s.swaps++, false};
}

// Every spare swapped into `folder` before the flush numbered `before` began
// may be written again.
void SettleSpares(const std::string& folder, unsigned long before) {
  auto& s = SparesOfThisProcess();
  std::lock_guard lock(s.mutex);
  for (auto& [record, spare] : s.files)
    if (spare.folder == folder && spare.swap < before) spare.settled = true;
}

unsigned long SwapsSoFar() {
  auto& s = SparesOfThisProcess();
  std::lock_guard lock(s.mutex);
  return s.swaps;
}

// The folders renamed into inside the open batches of this thread, flushed
// when the outermost one ends.
struct Batch {
  int depth = 0;
  std::vector<std::filesystem::path> folders;
};
Batch& ThisThreadsBatch() {
  thread_local Batch batch;
  return batch;
}

// Flushes the folder; false when a test stopped it there.  A failed flush
// leaves complete files, but what was renamed into the folder is no longer
// taken as flushed.
bool FlushFolder(const std::filesystem::path& folder) {
  if (Interrupted(WriteStage::FolderFlush, folder)) {
    ForgetFlushedIn(folder);
    return false;
  }
  const unsigned long before = SwapsSoFar();
  if (SyncFolder(folder))
    SettleSpares(Key(folder), before);
  else
    ForgetFlushedIn(folder);
  return true;
}

// Makes the name of the file just renamed or found at `path` durable: at once,
// or inside a batch when it ends.
bool FlushFolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  Batch& batch = ThisThreadsBatch();
  if (batch.depth == 0) return FlushFolder(folder);
  const std::string key = Key(folder);
  if (std::none_of(batch.folders.begin(), batch.folders.end(), [&](const auto& f) { return Key(f) == key; }))
    batch.folders.push_back(std::move(folder));
  return true;
}

// What this process knows of the file at `path` without opening it: false
// when there is no regular file there (a link is not one) or one of another
// length, and whether it holds `text` when it is the file this process last
// wrote there and flushed, unchanged since.  Otherwise nothing is known.
std::optional<bool> KnownToHold(const std::filesystem::path& path, std::string_view text) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<std::size_t>(st.st_size) != text.size()) return false;
  auto& f = FlushedByThisProcess();
  std::lock_guard lock(f.mutex);
  auto it = f.files.find(Key(path));
  if (it == f.files.end() || !SameFile(it->second, st)) return std::nullopt;
  return it->second.text == text;
}

// Whether the regular file at `path` (not a link) holds exactly `text`; if so
// it and its folder are flushed (the folder perhaps at the batch's end), which
// costs little for what a write before flushed already, so the record is as
// safe on disk as after a fresh write.  The file this process wrote and
// flushed itself, unchanged since, is neither read nor flushed again.
bool HoldsFlushed(const std::filesystem::path& path, std::string_view text) {
  if (const std::optional<bool> known = KnownToHold(path, text)) return *known;
  // Non-blocking: a FIFO in the record's place must not stall the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == text.size();
  std::string held(same ? text.size() : 0, '\0');
  for (std::size_t got = 0; same && got < held.size();) {
    ssize_t n = ::read(fd, held.data() + got, held.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) same = false;
    else got += static_cast<std::size_t>(n);
  }
  same = same && held == text && ::fsync(fd) == 0;
  ::close(fd);
  if (same) {
    RememberFlushed(path, text);
    FlushFolderOf(path);
  }
  return same;
}

bool Fail(const std::filesystem::path& path, std::string_view what, int error) {
  Debug::LogError(Format("Could not write {0}: {1} ({2})", path.string(), what, ErrnoText(error)));
  return false;
}

std::atomic<int> failedWrites{0};

// A record write that did not reach the disk: counted, so the run can say so.
bool FailWrite(const std::filesystem::path& path, std::string_view what, int error) {
  ++failedWrites;
  return Fail(path, what, error);
}

// How many numbered copies of one damaged file are kept: NAME.corrupt, NAME.corrupt.1 .. .9.
constexpr int KEPT_COPIES = 10;
}  // namespace

int FailedWrites() { return failedWrites.load(); }

WriteBatch::WriteBatch() { ++ThisThreadsBatch().depth; }

WriteBatch::~WriteBatch() {
  Batch& batch = ThisThreadsBatch();
  if (--batch.depth > 0) return;
  try {
    for (const auto& folder : std::exchange(batch.folders, {})) FlushFolder(folder);
  } catch (...) {
    // Only out of memory gets here; the records stay whole, their names may
    // reach the disk later.
  }
}

void SetWriteInterruption(WriteInterruption interruption) { Interruption() = std::move(interruption); }

void ProtectFromWrites(const std::filesystem::path& path) {
  auto& p = ProtectedPaths();
  std::lock_guard lock(p.mutex);
  p.paths.insert(Key(path));
}

bool IsProtectedFromWrites(const std::filesystem::path& path) {
  auto& p = ProtectedPaths();
  std::lock_guard lock(p.mutex);
  return p.paths.count(Key(path)) > 0;
}

void RemoveSpareFiles() {
  auto& s = SparesOfThisProcess();
  std::lock_guard lock(s.mutex);
  for (const auto& [record, spare] : s.files) {
    struct stat st {};
    if (::lstat(spare.path.c_str(), &st) == 0 && spare.Is(st))
      ::unlink(spare.path.c_str());
  }
  s.files.clear();
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (!IsTemporaryName(name) || !it->is_regular_file(typeError)) continue;
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError)) {
      ++removed;
      Debug::Log(Format("Removed {0}, left by an interrupted write", it->path().string()));
    }
  }
  return removed;
}

FileRead ReadFileBounded(const std::filesystem::path& path, std::size_t limit) {
  FileRead result;
  auto fail = [&](FileRead::Status status, std::string problem) {
    result.status = status;
    result.problem = std::move(problem);
    result.text.clear();
    return result;
  };
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return fail(FileRead::Status::Missing, {});
    return fail(FileRead::Status::Unreadable, ErrnoText(errno));
  }
  if (!S_ISREG(info.st_mode)) return fail(FileRead::Status::Damaged, "not a regular file");
  if (static_cast<unsigned long long>(info.st_size) > limit)
    return fail(FileRead::Status::Damaged, Format("larger than the limit of {0} bytes", limit));

  // Non-blocking, so a FIFO swapped in after the test above cannot stall the read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return fail(FileRead::Status::Missing, {});
    return fail(FileRead::Status::Unreadable, ErrnoText(errno));
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(FileRead::Status::Damaged, "not a regular file");
  }
  std::string text;
  char buffer[64 * 1024];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      return fail(FileRead::Status::Unreadable, ErrnoText(error));
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > limit) {
      ::close(fd);
      return fail(FileRead::Status::Damaged, Format("larger than the limit of {0} bytes", limit));
    }
  }
  ::close(fd);
  result.status = FileRead::Status::Read;
  result.text = std::move(text);
  return result;
}

bool IsPlainFileName(std::string_view name) {
  constexpr std::size_t LONGEST = 200;  // with ".json" and ".corrupt" well inside the usual 255
  return !name.empty() && name.size() <= LONGEST && name.front() != '.' &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  try {
    FileRead read = ReadFileBounded(path, MAX_TEXT_FILE_BYTES);
    switch (read.status) {
      case FileRead::Status::Read: return std::move(read.text);
      case FileRead::Status::Missing: return std::nullopt;
      case FileRead::Status::Damaged:
      case FileRead::Status::Unreadable: break;
    }
    Debug::LogError(Format("Could not read {0}: {1}", path.string(), read.problem));
  } catch (const std::exception& e) {
    Debug::LogError(Format("Could not read {0}: {1}", path.string(), e.what()));
  }
  return std::nullopt;
}

bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text) {
  try {
    if (!path.has_filename()) return FailWrite(path, "no file name", EINVAL);
    if (Interrupted(WriteStage::Begin, path)) return false;
    if (IsProtectedFromWrites(path)) {
      Debug::LogError(Format("Not writing {0}: the file there could not be read or set aside, so it is kept as it is",
                             path.string()));
      return false;
    }
    // The same text again (a record saved unchanged) leaves the file as it is,
    // unless a test plays a crash inside the write.
    if (!Interruption() && HoldsFlushed(path, text)) return true;
    // The record's spare takes the text when it may; otherwise a new file does.
    bool unsettled = false;
    const std::optional<Spare> spare = TakeSpare(path, unsettled);
    int fd = spare ? OpenSpare(*spare) : -1;
    const bool reused = fd >= 0;
    const std::filesystem::path temporary = reused ? spare->path : TemporaryFor(path);
    if (!reused) {
      fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
      if (fd < 0) return FailWrite(path, "cannot create " + temporary.string(), errno);
    }

    int error = 0;
    const char* step = nullptr;
    if (!WriteAll(fd, text)) {
      error = errno;
      step = "write failed";
    } else if (reused && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
      error = errno;
      step = "write failed";
    } else if (::fdatasync(fd) != 0) {  // the text and its length; the file's times may follow later
      error = errno;
      step = "flush failed";
    }
    if (::close(fd) != 0 && step == nullptr) {
      error = errno;
      step = "close failed";
    }
    if (step != nullptr) {
      ::unlink(temporary.c_str());
      return FailWrite(path, step, error);
    }

    if (Interrupted(WriteStage::BeforeRename, path)) return false;

    // The new text takes the record's name.  A regular file there swaps names
    // with it and stays as the spare, unless the record's spare is one the
    // folder flush has not covered yet: the old file then goes, as it does
    // where swapping is not supported.
    struct stat old {};
    const bool swap = !unsettled && ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (swap && ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
      KeepSpare(path, temporary, old);
    } else if (::rename(temporary.c_str(), path.c_str()) != 0) {
      error = errno;
      ::unlink(temporary.c_str());
      return FailWrite(path, "rename failed", error);
    }
    RememberFlushed(path, text);
    return FlushFolderOf(path);
  } catch (const std::exception& e) {
    ++failedWrites;
    Debug::LogError(Format("Could not write {0}: {1}", path.string(), e.what()));
    return false;
  }
}

AppendTarget OpenForAppending(const std::filesystem::path& path) {
  // No link is followed and nothing blocks: a FIFO, a device or a link in the
  // file's place is refused, never opened through.
  AppendTarget target;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    struct stat info {};
    target.refused = true;
    if (error == ELOOP || (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)))
      target.problem = "it is a link, which is not followed";
    else if (error == ENXIO || error == EISDIR)
      target.problem = "it is not a regular file";
    else {
      target.refused = false;
      target.problem = "cannot open it (" + ErrnoText(error) + ")";
    }
    return target;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    target.refused = true;
    target.problem = "it is not a regular file";
    return target;
  }
  target.fd = fd;
  return target;
}

bool AppendWhole(const std::filesystem::path& path, std::string_view text, std::string_view what) {
  const std::string subject = what.empty() ? path.string() : Format("{0} to {1}", what, path.string());
  // A file refused once stays refused, so it costs one log line a run.
  if (IsProtectedFromWrites(path)) return false;
  const AppendTarget target = OpenForAppending(path);
  const int fd = target.fd;
  if (fd < 0) {
    if (target.refused) ProtectFromWrites(path);
    Debug::LogError(Format("Could not write {0}: {1}{2}", subject, target.problem,
                           target.refused ? "; nothing is written to it in this run" : ""));
    return false;
  }
  struct stat info {};
  const off_t before = ::fstat(fd, &info) == 0 ? info.st_size : 0;
  if (!WriteAll(fd, text)) {
    const int error = errno;
    // Whatever part of the text went out is cut back off.
    if (::ftruncate(fd, before) != 0)
      Debug::LogError(Format("Could not cut a partial line off {0} ({1})", path.string(), ErrnoText(errno)));
    ::close(fd);
    Debug::LogError(Format("Could not write {0}: append failed ({1})", subject, ErrnoText(error)));
    return false;
  }
  ::close(fd);
  return true;
}

bool RepairTornLastLine(const std::filesystem::path& path) {
  // Only a regular file in the folder itself: a link in its place is not followed.
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    ::close(fd);
    return false;
  }
  char last = 0;
  if (::pread(fd, &last, 1, info.st_size - 1) != 1 || last == '\n') {
    ::close(fd);
    return false;
  }
  // Search backwards, a block at a time, for the last line break.
  off_t end = info.st_size, keep = 0;
  char buffer[4096];
  while (end > 0 && keep == 0) {
    const off_t start = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
    const ssize_t got = ::pread(fd, buffer, static_cast<std::size_t>(end - start), start);
    if (got != end - start) {
      ::close(fd);
      return false;
    }
    for (ssize_t i = got - 1; i >= 0 && keep == 0; --i)
      if (buffer[i] == '\n') keep = start + i + 1;
    end = start;
  }
  const bool cut = ::ftruncate(fd, keep) == 0;
  ::close(fd);
  if (cut)
    Debug::LogWarning(Format("Cut a torn last line of {0} bytes off {1}", info.st_size - keep, path.string()));
  return cut;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix) {
  try {
    // The first free name of NAME.SUFFIX, NAME.SUFFIX.1 .. .9, so an earlier
    // copy (perhaps the one worth recovering) is never replaced; with all of
    // them taken the last one is.
    std::filesystem::path target;
    for (int copy = 0; copy < KEPT_COPIES; ++copy) {
      target = path;
      target += suffix;
      if (copy > 0) target += "." + std::to_string(copy);
      std::error_code ec;
      if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) break;
    }
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
      Debug::LogError(Format("Could not move {0} aside to {1}: {2}", path.string(), target.string(), ec.message()));
      return std::nullopt;
    }
    return target;
  } catch (const std::exception& e) {
    Debug::LogError(Format("Could not move {0} aside: {1}", path.string(), e.what()));
    return std::nullopt;
  }
}

}  // namespace engine
