#pragma once
// Whole-file reads and writes for record files.  None of these throw: failures
// are logged with the file's path and reported through the result.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The most a record file or the key-value file may hold; a larger one is
/// treated as damaged.
constexpr std::size_t MAX_RECORD_BYTES = 4u << 20;
/// The most ReadTextFile reads (content files).
constexpr std::size_t MAX_TEXT_FILE_BYTES = 16u << 20;

/// A name that stays inside the folder it is joined to: not empty, no "/" or
/// NUL, not "." or "..", and not a hidden name (those are the temporary files
/// and the folder's lock).
bool IsPlainFileName(std::string_view name);

/// True for an existing regular file (a folder of that name is not a file).
bool FileExists(const std::filesystem::path& path);

struct FileRead {
  enum class Status {
    Read,        // `text` holds the whole file
    Missing,     // nothing of that name
    Damaged,     // there, but not a regular file or larger than the limit
    Unreadable,  // there, but it could not be opened or read (permissions, I/O)
  };
  Status status = Status::Missing;
  std::string text;
  std::string problem;  // why, for Damaged and Unreadable
};

/// Reads a whole regular file of at most `limit` bytes.  Never blocks on a
/// FIFO or device and never reads more than `limit` + 1 bytes.  Logs nothing.
FileRead ReadFileBounded(const std::filesystem::path& path, std::size_t limit);

/// The file's whole text; nullopt when it is missing (silently) or unreadable,
/// not a regular file or larger than MAX_TEXT_FILE_BYTES (logged).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

/// Replaces the file's text so that a crash at any point leaves either the old
/// or the new complete text: the text goes to a hidden temporary file beside
/// it (a name no other write or process uses), is flushed to disk, then
/// renamed over the target, and the folder is flushed (at once, or inside a
/// WriteBatch at the batch's end).  The rename swaps the two names where the
/// file system can, and the old file stays as the record's spare: its next
/// write goes into the spare once the folder flush has covered the swap, so
/// writing a record again creates and deletes no file.  A file that already
/// holds exactly that text is not written again, only flushed (and not even
/// that when this process wrote and flushed it).  Refused, with a log line,
/// for a protected path.
bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text);

/// Groups the record writes of one frame (one player action and what follows
/// from it) so that their folder is flushed once.  Each write inside still
/// reaches its file at once and in its turn (text flushed, then renamed over
/// the record), so a killed process leaves the records exactly as the writes
/// before the kill made them; the folders those renames went into are flushed
/// when the outermost batch of the thread ends, before any later write.
/// Outside a batch each write flushes its folder itself.  Batches nest.
class WriteBatch {
 public:
  WriteBatch();
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
};

/// From now on WriteTextFileAtomic refuses `path`: a record whose original
/// could not be read or set aside is never replaced.
void ProtectFromWrites(const std::filesystem::path& path);
bool IsProtectedFromWrites(const std::filesystem::path& path);

/// Removes the spare files this process's record writes keep beside their
/// records (hidden temporary names, see WriteTextFileAtomic): for the end of a
/// run, after its last write.  A later write starts a new spare.
void RemoveSpareFiles();

/// Removes the hidden temporary files (".NAME....tmp") a killed run left in
/// `folder`; returns how many.  Only for a folder no other process writes.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

/// A file opened for appending, or why not.
struct AppendTarget {
  int fd = -1;
  /// Something that is no regular file stands there (a link, a FIFO, a
  /// folder, a device): refused, not merely failed.
  bool refused = false;
  std::string problem;  // "it is a link, which is not followed", "it is not a regular file", "cannot open it (...)"
};
/// Opens a regular file (created if needed) for appending, without blocking
/// and without following a link.
AppendTarget OpenForAppending(const std::filesystem::path& path);

/// Appends `text` to the file (created if needed) whole or not at all: a
/// failed or short write is cut back off, so the file never ends in part of it.
/// Failures are logged naming `what` and the path.  A link, FIFO, folder or
/// device in the file's place is refused with one log line and nothing is
/// appended to that path again in this run.
bool AppendWhole(const std::filesystem::path& path, std::string_view text, std::string_view what = {});

/// Cuts a torn last line (text after the last line break, left by a run killed
/// mid-append) off the file; returns true when it cut something.  Touches only
/// a regular file at `path` itself, never one a link points to.
bool RepairTornLastLine(const std::filesystem::path& path);

/// Renames `path` to the first free name of `path` + `suffix`, then + ".1" to
/// ".9", and returns that name; earlier copies are kept, and with all ten
/// taken the last is replaced.  nullopt (logged) when the rename fails.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix);

/// How many record writes (WriteTextFileAtomic) failed in this process: a full
/// disk, a file-size limit, a folder in a record's place.  A refused write to a
/// protected path and a write a test interrupted are not counted.
int FailedWrites();

/// The points of WriteTextFileAtomic at which a process can die: before
/// anything touches the disk, with the temporary file on disk but not yet
/// renamed over the target, and with the record renamed but its folder not
/// yet flushed (asked with the folder's path, once per folder at the end of a
/// WriteBatch, or after each write outside one).
enum class WriteStage { Begin, BeforeRename, FolderFlush };
/// Asked at each stage; true stops the write there and it returns false
/// without a log line, as if the process had died (at FolderFlush the folder
/// is left unflushed).  Tests install one to play a crash; empty (the default)
/// lets every write through.
using WriteInterruption = std::function<bool(WriteStage, const std::filesystem::path&)>;
void SetWriteInterruption(WriteInterruption interruption);

}  // namespace engine
