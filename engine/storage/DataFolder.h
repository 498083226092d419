#pragma once
// The folder every record file and the key-value store live in.  The
// executable sets it from its command line; tests point it at a fresh
// temporary folder.
#include <cstdint>
#include <filesystem>

namespace engine {

class DataFolder {
 public:
  /// Uses `folder` from now on and creates it if needed (an empty path means
  /// Default()).  A folder that can't be created is logged; writes into it
  /// then fail and log on their own.
  static void Set(const std::filesystem::path& folder);
  /// The current folder; before any Set, Default() (created on first use).
  static const std::filesystem::path& Get();
  /// $XDG_DATA_HOME/squadforge, else $HOME/.local/share/squadforge.
  static std::filesystem::path Default();
  /// Changes at every Set, so holders of per-folder state know to reopen.
  static std::uint64_t Generation();
};

}  // namespace engine
