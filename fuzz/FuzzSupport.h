#pragma once
// Shared by the fuzz targets: a private data folder per process and quiet logs.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/log/Debug.h"
#include "engine/storage/DataFolder.h"

namespace fuzzing {

/// A fresh folder under the temporary folder, made the data folder; logs go nowhere.
inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    engine::Debug::SetConsole(false);
    auto f = std::filesystem::temp_directory_path() / ("squadforge-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(f);
    std::filesystem::create_directories(f);
    engine::DataFolder::Set(f);
    return f;
  }();
  return folder;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void WriteRaw(const std::filesystem::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace fuzzing
