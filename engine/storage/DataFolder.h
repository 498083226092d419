#pragma once
// The folder every record file and the key-value store live in.  The
// executable sets it from its command line; tests point it at a fresh
// temporary folder.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

/// The game's folder below the user folder an XDG variable names (absolute
/// values only, as the XDG rules ask), else below `underHome` in $HOME; empty
/// when neither is set.  `UserFolder("XDG_DATA_HOME", ".local/share")`.
std::filesystem::path UserFolder(const char* xdgVariable, const std::filesystem::path& underHome);

class DataFolder {
 public:
  /// Uses `folder` from now on and creates it if needed (an empty path means
  /// Default()).  A folder that can't be created is logged; writes into it
  /// then fail and log on their own.
  /// Returns false when it could not be created.
  static bool Set(const std::filesystem::path& folder);
  /// The current folder; before any Set, Default() (created on first use).
  static const std::filesystem::path& Get();
  /// $XDG_DATA_HOME/squadforge, else $HOME/.local/share/squadforge.
  static std::filesystem::path Default();
  /// Changes at every Set, so holders of per-folder state know to reopen.
  static std::uint64_t Generation();
};

/// An exclusive lock on a data folder, held while the object lives, so two
/// runs never write one folder's records at once.  Another holder, in this or
/// another process, is refused.
class DataFolderLock {
 public:
  static constexpr const char* FILE_NAME = ".lock";

  DataFolderLock() = default;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  /// Takes the lock; false with `error` when the folder is not a writable
  /// folder or another run holds the lock.
  bool Acquire(const std::filesystem::path& folder, std::string& error);
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
