/*
 * Checks that a text file is replaced as a whole or not at all, and what is left on disk after a
 * success, a failure and an interrupted write. New text goes to a temporary file in the same
 * folder, which is then renamed over the target, so inode numbers and folder listings show what
 * the writer did. The raw helpers prepare and read files without going through the writer under
 * test.
 */
#include "engine/storage/FileIO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/log/Debug.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace {

class FileIO : public testsupport::TempDataFolderTest {
 protected:
  // The order of a directory iterator is unspecified, so the names are sorted to let tests compare
  // whole lists. A stray temporary then shows up as an extra name.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileIO, WriteReplacesTheWholeTextAndLeavesNoTemporary) {
  const auto file = folder / "Level";
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, "a much longer first text"));
  // Shorter than the first text, so any remains of that one would show at the end.
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, "short"));

  EXPECT_EQ(engine::ReadTextFile(file), "short");
  EXPECT_EQ(Listing(), std::vector<std::string>{"Level"});

  ASSERT_TRUE(engine::WriteTextFileAtomic(file, ""));
  EXPECT_EQ(engine::ReadTextFile(file), "");  // empty, not missing
}

// A record saved unchanged keeps its file; a change of the same length, or a
// link holding the same text, is a real write (the link becomes a file).
TEST_F(FileIO, TheSameTextAgainKeepsTheFileAndAnyOtherTextReplacesIt) {
  auto inode = [](const std::filesystem::path& p) {
    struct stat st {};
    // lstat looks at the link itself and not at its target, so a link has a number of its own. 0
    // stands for a path that could not be looked up.
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto file = folder / "Level";
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":3})"));
  const auto first = inode(file);
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":3})"));
  EXPECT_EQ(inode(file), first) << "the same text again left the file as it was";

  ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":4})"));
  EXPECT_EQ(engine::ReadTextFile(file), R"({"level":4})");
  // The old file still exists while the new one is being written, so the two cannot share a
  // number.
  EXPECT_NE(inode(file), first);

  // Read through the link, the text is already the same. Comparing contents alone would skip this
  // write, so the writer has to look at what the path itself is.
  const auto link = folder / "Linked";
  std::filesystem::create_symlink(file, link);
  ASSERT_TRUE(engine::WriteTextFileAtomic(link, R"({"level":4})"));
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(engine::ReadTextFile(link), R"({"level":4})");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Level", "Linked"}));
}

// The writer remembers what it wrote and flushed; a file changed behind its
// back since is still written again with that same text.
TEST_F(FileIO, AFileChangedSinceItsLastWriteTakesTheSameTextAgain) {
  const auto file = folder / "Level";
  const std::string text = R"({"level":3})";
  struct Case {
    const char* what;
    // Changes the disk directly between two writes of the same text, so the writer is not told
    // about it.
    std::function<void()> change;
  };
  const Case cases[] = {
      {"rewritten in place, same length", [&] { testsupport::WriteRaw(file, R"({"level":9})"); }},
      {"removed", [&] { std::filesystem::remove(file); }},
      {"replaced by a link to that text",
       [&] {
         testsupport::WriteRaw(folder / "elsewhere", text);
         std::filesystem::remove(file);
         std::filesystem::create_symlink(folder / "elsewhere", file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, text));
    // Repeats the write so that the text is both remembered and in place before the change
    // happens.
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, text));
    c.change();
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, text));
    // In the link row the text would read correctly even without a write, so this check is what
    // proves that one took place.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(engine::ReadTextFile(file), text);
  }
}

TEST_F(FileIO, MissingFilesAndFoldersAreNotFiles) {
  // A folder is treated like a missing path: it does not count as a file and reading it gives no
  // value.
  std::filesystem::create_directory(folder / "sub");
  for (const auto& path : {folder / "none", folder / "sub"}) {
    EXPECT_FALSE(engine::FileExists(path)) << path;
    EXPECT_EQ(engine::ReadTextFile(path), std::nullopt) << path;
  }
}

TEST_F(FileIO, CrashBeforeRenameKeepsThePreviousTextAndTheNextWriteSucceeds) {
  const auto file = folder / "Level.json";
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":3})"));

  // While this is on, a write makes its temporary file but ends before the rename and returns
  // false. It stays on until it is switched back, so the later write depends on the reset below.
  testsupport::SimulateCrashBeforeRename(true);
  EXPECT_FALSE(engine::WriteTextFileAtomic(file, R"({"level":4})"));
  testsupport::SimulateCrashBeforeRename(false);

  EXPECT_EQ(engine::ReadTextFile(file), R"({"level":3})");
  EXPECT_EQ(Listing().size(), 2u);  // the leftover sits beside the record under another name

  ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":5})"));
  EXPECT_EQ(engine::ReadTextFile(file), R"({"level":5})");
  EXPECT_EQ(Listing().size(), 2u);  // every write has a temporary name of its own

  // The next start removes the leftover and nothing else.
  EXPECT_EQ(engine::RemoveStaleTemporaries(folder), 1);
  // The record survives the cleanup, so temporaries are told apart from it by name.
  EXPECT_EQ(Listing(), std::vector<std::string>{"Level.json"});
}

TEST_F(FileIO, FailedWritesLogTheFileAndReturnFalse) {
  std::filesystem::create_directory(folder / "taken");
  // The first target has no parent folder, so no temporary can be made beside it. The second is
  // itself a folder, which a file cannot be renamed over.
  const std::filesystem::path targets[] = {folder / "no-such-folder" / "Level", folder / "taken"};
  for (const auto& target : targets) {
    // A new capture for each target, so a message about the first cannot satisfy the check for the
    // second.
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(engine::WriteTextFileAtomic(target, "text"));
    EXPECT_TRUE(cap.Contains(target.string(), engine::LogLevel::Error)) << target;
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"taken"});  // no temporary left behind
}

TEST_F(FileIO, MoveAsideReplacesAnOlderCopy) {
  const auto file = folder / "Level";
  // A copy from an earlier move already has the name that the next move needs.
  testsupport::WriteRaw(file.string() + ".corrupt", "older");
  testsupport::WriteRaw(file, "newer");

  ASSERT_TRUE(engine::MoveAside(file, ".corrupt"));
  EXPECT_FALSE(engine::FileExists(file));
  EXPECT_EQ(testsupport::ReadRaw(file.string() + ".corrupt"), "newer");

  engine::ScopedLogCapture cap;
  // The file is gone after the first move, so this one has nothing to move and must say so.
  EXPECT_FALSE(engine::MoveAside(file, ".corrupt"));
  EXPECT_TRUE(cap.Contains(file.string(), engine::LogLevel::Error));
}

}  // namespace
