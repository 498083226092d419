#pragma once
// A fresh data folder per test, removed afterwards, so tests never touch the
// machine's own data folder or each other's files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"

namespace testing_support {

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

/// Plays a process dying inside the record writer, through its write seam.
/// While on, a write stops with its temporary file on disk, before the rename.
inline void SimulateCrashBeforeRename(bool on) {
  if (on)
    engine::SetWriteInterruption([](engine::WriteStage stage, const std::filesystem::path&) {
      return stage == engine::WriteStage::BeforeRename;
    });
  else
    engine::SetWriteInterruption(nullptr);
}

/// After `count` more writes every write stops before touching the disk, as if
/// the process had been killed there; a negative count turns this off.
inline void DropWritesAfter(int count) {
  if (count < 0) {
    engine::SetWriteInterruption(nullptr);
    return;
  }
  engine::SetWriteInterruption([left = count](engine::WriteStage stage, const std::filesystem::path&) mutable {
    if (stage != engine::WriteStage::Begin) return false;
    if (left == 0) return true;
    --left;
    return false;
  });
}

/// Holds this process's files to `bytes` while it lives, as a full disk would;
/// a write past it fails (EFBIG) instead of raising SIGXFSZ.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, signal_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*signal_)(int) = SIG_DFL;
};

/// Points DataFolder at a new temporary folder for each test.
class TempDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = UniqueTempFolder();
    engine::DataFolder::Set(folder);
  }
  void TearDown() override {
    engine::SetWriteInterruption(nullptr);
    engine::RemoveSpareFiles();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::filesystem::path folder;
};

}  // namespace testing_support
