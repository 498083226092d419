#pragma once
// Navigation meshes kept between runs: a level's layout is fixed content, so
// its mesh is built by Recast once and read back at later starts.  Each file
// holds the whole key it was built for (every byte of the build input and
// settings, with the libraries and the builder it came from) and a checksum;
// a missing file, one for another key (stale) or one that fails its checks
// (damaged) reads as none, and the caller builds the mesh again and saves it
// over.  Files are written whole (a temporary file renamed over the old one),
// so a second run never reads half of one.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class NavMeshCache {
 public:
  /// Where saved meshes go; empty (the default) keeps them for the run only.
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& Folder();
  /// $XDG_CACHE_HOME/squadforge, else ~/.cache/squadforge; empty when neither
  /// is set (or they are not absolute).
  static std::filesystem::path DefaultFolder();

  /// The saved mesh data for `key` (as NavigationWorld keys its meshes), or
  /// empty when there is none, it is stale or it is damaged.
  static std::vector<unsigned char> Load(const std::string& key);
  /// Saves the mesh data for `key`; false with `error` saying why not.
  static bool Save(const std::string& key, const std::vector<unsigned char>& data, std::string& error);
  /// The file that holds (or would hold) the mesh for `key`.
  static std::filesystem::path FileFor(const std::string& key);
};

}  // namespace engine
