#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/log/Debug.h"
#include "support/TempDataFolder.h"

namespace {

// Sets (or unsets, for nullopt) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string before the change, because the text getenv points at may not survive
    // setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    // A variable that was unset is unset again, not left as an empty one.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Kept as a pointer without a copy, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, DefaultFollowsXdgThenHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  // Only an absolute XDG path is used. Unset, empty and relative values all fall back to the
  // folder under HOME.
  const Case cases[] = {
      {"/xdg/data", "/xdg/data/squadforge"},
      {std::nullopt, "/home/player/.local/share/squadforge"},
      {"", "/home/player/.local/share/squadforge"},
      {"relative/data", "/home/player/.local/share/squadforge"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(engine::DataFolder::Default(), std::filesystem::path(c.expected)) << c.xdg.value_or("(unset)");
  }
}

class DataFolderSet : public testing_support::TempDataFolderTest {};

TEST_F(DataFolderSet, CreatesTheFolderAndBumpsTheGeneration) {
  const auto nested = folder / "a" / "b";
  const auto before = engine::DataFolder::Generation();
  // Both "a" and "b" are missing at this point, so the parent has to be created too.
  engine::DataFolder::Set(nested.string() + "/");

  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_EQ(engine::DataFolder::Get(), nested);  // the trailing "/" is dropped
  EXPECT_GT(engine::DataFolder::Generation(), before);
}

TEST_F(DataFolderSet, FolderThatCannotBeCreatedIsLogged) {
  testing_support::WriteRaw(folder / "plain-file", "x");
  engine::ScopedLogCapture cap;
  EXPECT_FALSE(engine::DataFolder::Set(folder / "plain-file" / "data"));
  EXPECT_TRUE(cap.Contains("plain-file/data", engine::LogLevel::Error));
  std::string error;
  engine::DataFolderLock lock;
  EXPECT_FALSE(lock.Acquire(folder / "plain-file" / "data", error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

// A lock file that cannot be used says what is wrong with it, and a link or
// FIFO in its place is neither followed nor waited on.
TEST_F(DataFolderSet, ALockFileThatCannotBeUsedSaysWhy) {
  const auto outside = testing_support::UniqueTempFolder();
  std::filesystem::create_directories(outside);
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a folder", [](const auto& p) { std::filesystem::create_directories(p / "x"); }, "cannot be opened (Is a directory)"},
      {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is not a regular file"},
      {"a link", [&](const auto& p) { std::filesystem::create_symlink(outside / "lock", p); }, "it is a link"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto data = folder / ("data" + std::to_string(n++));
    std::filesystem::create_directories(data);
    c.make(data / engine::DataFolderLock::FILE_NAME);
    std::string error;
    engine::DataFolderLock lock;
    EXPECT_FALSE(lock.Acquire(data, error));
    EXPECT_NE(error.find("the lock file " + (data / ".lock").string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(outside / "lock"));
  std::filesystem::remove_all(outside);
}

// flock is per open file, so a second lock in this process stands for a second run.
TEST_F(DataFolderSet, OneLockPerFolderUntilItsHolderEnds) {
  std::string error;
  // Held by pointer so that reset() can end the holder in the middle of the test.
  auto first = std::make_unique<engine::DataFolderLock>();
  ASSERT_TRUE(first->Acquire(folder, error)) << error;
  engine::DataFolderLock second;
  EXPECT_FALSE(second.Acquire(folder, error));
  EXPECT_NE(error.find("in use by another run"), std::string::npos) << error;
  engine::DataFolderLock elsewhere;
  std::filesystem::create_directories(folder / "other");
  // A lock covers its own folder and not those inside it: "other" is free although its parent is
  // locked.
  EXPECT_TRUE(elsewhere.Acquire(folder / "other", error)) << error;
  first.reset();
  // A lock object that was refused earlier can try again.
  EXPECT_TRUE(second.Acquire(folder, error)) << error;
}

}  // namespace
