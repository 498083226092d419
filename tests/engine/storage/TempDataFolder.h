#pragma once
// A fresh data folder per test, removed afterwards, so tests never touch the
// machine's own data folder or each other's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"

namespace testsupport {

inline std::filesystem::path UniqueTempFolder() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  std::ostringstream name;
  name << "squadforge-test-" << ::getpid() << "-" << counter++ << "-" << random();
  return std::filesystem::temp_directory_path() / name.str();
}

inline std::string ReadRaw(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteRaw(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

/// Points DataFolder at a new temporary folder for each test.
class TempDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = UniqueTempFolder();
    engine::DataFolder::Set(folder);
  }
  void TearDown() override {
    engine::testing::SimulateCrashBeforeRename(false);
    engine::testing::DropWritesAfter(-1);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::filesystem::path folder;
};

}  // namespace testsupport
