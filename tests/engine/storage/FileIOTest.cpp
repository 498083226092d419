#include "engine/storage/FileIO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>


#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "support/TempDataFolder.h"

namespace {

class FileIO : public testing_support::TempDataFolderTest {
 protected:
  // The order of a directory iterator is unspecified, so the names are sorted to let tests compare
  // whole lists. A stray temporary then shows up as an extra name.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The text of the hidden file beside the records (the spare), or "none".
  std::string SpareText() const {
    for (const auto& name : Listing())
      if (name.front() == '.') return testing_support::ReadRaw(folder / name);
    return "none";
  }
};

ino_t Inode(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(FileIO, WriteReplacesTheWholeTextAndLeavesNoTemporaryAtTheRunsEnd) {
  const auto file = folder / "Level";
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, "a much longer first text"));
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, "short"));
  EXPECT_EQ(engine::ReadTextFile(file), "short");

  // Into the spare that held the longer text.
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, "a text"));
  EXPECT_EQ(engine::ReadTextFile(file), "a text");
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, ""));
  EXPECT_EQ(engine::ReadTextFile(file), "");  // empty, not missing
  EXPECT_EQ(Listing().size(), 2u) << "the record and its one spare";

  engine::RemoveSpareFiles();
  EXPECT_EQ(Listing(), std::vector<std::string>{"Level"});
}

// Writing a record again swaps names with its spare, so the two files take
// turns and none is created or deleted.  A spare the batch's own swap made is
// not written before the folder flush, since until then the disk may still
// know it as the record.
TEST_F(FileIO, ARecordsSpareTakesItsNextTextOnlyOnceTheSwapIsFlushed) {
  const auto file = folder / "MoneyAndGems";
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, "1"));
  const ino_t first = Inode(file);
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, "2"));
  EXPECT_EQ(SpareText(), "1");
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, "3"));
  EXPECT_EQ(Inode(file), first) << "the spare took the text";
  {
    engine::WriteBatch batch;
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, "4"));
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, "5"));
    EXPECT_EQ(SpareText(), "3") << "the file the disk may still call the record is kept";
  }
  EXPECT_EQ(engine::ReadTextFile(file), "5");
  ASSERT_TRUE(engine::WriteTextFileAtomic(file, "6"));
  EXPECT_EQ(engine::ReadTextFile(file), "6");
  EXPECT_EQ(SpareText(), "5") << "after the flush the spare is written again";
  EXPECT_EQ(Listing().size(), 2u);
}

// A spare that is no longer the file this process left (a link, another
// file's second name) is not written through; the write makes a new file.
TEST_F(FileIO, ASpareReplacedByHandIsNotWrittenThrough) {
  for (const bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "a link" : "a second name");
    const auto file = folder / "Level";
    const auto outside = folder / "Outside";
    testing_support::WriteRaw(outside, "keep");
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, "1"));
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, "2"));
    const auto names = Listing();
    ASSERT_EQ(names.size(), 3u);
    const auto spare = folder / names.front();
    std::filesystem::remove(spare);
    if (symbolic)
      std::filesystem::create_symlink(outside, spare);
    else
      std::filesystem::create_hard_link(outside, spare);

    ASSERT_TRUE(engine::WriteTextFileAtomic(file, "3"));
    EXPECT_EQ(engine::ReadTextFile(file), "3");
    EXPECT_EQ(testing_support::ReadRaw(outside), "keep");
    engine::RemoveSpareFiles();
    std::filesystem::remove(spare);
    std::filesystem::remove(file);
    std::filesystem::remove(outside);
  }
}

// A record saved unchanged keeps its file, inside a batch of writes as well
// as outside; a change of the same length, or a link holding the same text,
// is a real write (the link becomes a file).
TEST_F(FileIO, TheSameTextAgainKeepsTheFileAndAnyOtherTextReplacesIt) {
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "inside a batch" : "outside a batch");
    std::optional<engine::WriteBatch> batch;
    if (batched) batch.emplace();
    const std::string name = batched ? "Batched" : "Level";
    const auto file = folder / name;
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":3})"));
    const auto first = Inode(file);
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":3})"));
    EXPECT_EQ(Inode(file), first) << "the same text again left the file as it was";

    ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":4})"));
    EXPECT_EQ(engine::ReadTextFile(file), R"({"level":4})");
    EXPECT_NE(Inode(file), first);

    // Another file put in its place by hand, of the same length: what this
    // process remembers of its own write no longer speaks for it.
    const auto byHand = folder / (name + ".by-hand");
    testing_support::WriteRaw(byHand, R"({"level":5})");
    std::filesystem::rename(byHand, file);
    ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":4})"));
    EXPECT_EQ(engine::ReadTextFile(file), R"({"level":4})");

    const auto link = folder / (name + "Linked");
    std::filesystem::create_symlink(file, link);
    ASSERT_TRUE(engine::WriteTextFileAtomic(link, R"({"level":4})"));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(engine::ReadTextFile(link), R"({"level":4})");
  }
  engine::RemoveSpareFiles();  // the run's end
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Batched", "BatchedLinked", "Level", "LevelLinked"}));
}

// Each write reaches its record at once and in its turn, a batch or not; in a
// batch (nested or not) the folders renamed into are flushed once each, after
// the batch's last rename, in the order they were first written to; outside
// one every write flushes its folder.
TEST_F(FileIO, ABatchRenamesEachRecordInItsTurnAndFlushesEachFolderOnceAtItsEnd) {
  std::filesystem::create_directory(folder / "sub");
  std::vector<std::string> events;
  engine::SetWriteInterruption([&](engine::WriteStage stage, const std::filesystem::path& path) {
    const char* names[] = {"begin ", "rename ", "flush "};
    events.push_back(names[static_cast<int>(stage)] + path.lexically_relative(folder).string());
    return false;
  });
  // Writes a record and checks that it is there at once.
  auto write = [&](const std::string& name, const std::string& text) {
    ASSERT_TRUE(engine::WriteTextFileAtomic(folder / name, text));
    EXPECT_EQ(engine::ReadTextFile(folder / name), text) << name;
    events.push_back("read " + name);
  };
  {
    engine::WriteBatch batch;
    write("MoneyAndGems", "1");
    {
      engine::WriteBatch inner;
      write("sub/Level", "2");
      write("MoneyAndGems", "3");
    }
    EXPECT_EQ(events.back(), "read MoneyAndGems") << "an inner batch leaves the flush to the outer one";
    write("SlotManager", "4");
  }
  write("Level", "5");
  EXPECT_EQ(events, (std::vector<std::string>{
                        "begin MoneyAndGems", "rename MoneyAndGems", "read MoneyAndGems",  //
                        "begin sub/Level", "rename sub/Level", "read sub/Level",           //
                        "begin MoneyAndGems", "rename MoneyAndGems", "read MoneyAndGems",  //
                        "begin SlotManager", "rename SlotManager", "read SlotManager",     //
                        "flush .", "flush sub",                                            //
                        "begin Level", "rename Level", "flush .", "read Level",            //
                    }));

  // A process killed before that flush has the record, but the write stopped.
  engine::SetWriteInterruption(
      [](engine::WriteStage stage, const std::filesystem::path&) { return stage == engine::WriteStage::FolderFlush; });
  EXPECT_FALSE(engine::WriteTextFileAtomic(folder / "Level", "6"));
  EXPECT_EQ(engine::ReadTextFile(folder / "Level"), "6");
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

  testing_support::SimulateCrashBeforeRename(true);
  EXPECT_FALSE(engine::WriteTextFileAtomic(file, R"({"level":4})"));
  testing_support::SimulateCrashBeforeRename(false);

  EXPECT_EQ(engine::ReadTextFile(file), R"({"level":3})");
  EXPECT_EQ(Listing().size(), 2u);  // the leftover sits beside the record under another name

  ASSERT_TRUE(engine::WriteTextFileAtomic(file, R"({"level":5})"));
  EXPECT_EQ(engine::ReadTextFile(file), R"({"level":5})");
  // Every write has a temporary name of its own: the leftover stays, and the
  // record's old file is the spare.
  EXPECT_EQ(Listing().size(), 3u);
  engine::RemoveSpareFiles();  // the run's end
  EXPECT_EQ(Listing().size(), 2u);

  // The next start removes the leftover and nothing else.
  EXPECT_EQ(engine::RemoveStaleTemporaries(folder), 1);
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

// Each damaged copy set aside keeps the earlier ones (the first may be the
// one worth recovering); past ten copies the last name is reused.
TEST_F(FileIO, MoveAsideKeepsEarlierCopiesNumberedUpToTen) {
  const auto file = folder / "Level";
  for (int i = 0; i < 12; ++i) {
    testing_support::WriteRaw(file, "copy " + std::to_string(i));
    auto kept = engine::MoveAside(file, ".corrupt");
    ASSERT_TRUE(kept);
    const std::string expected = i == 0 ? "Level.corrupt" : "Level.corrupt." + std::to_string(std::min(i, 9));
    EXPECT_EQ(kept->filename(), expected);
  }
  EXPECT_FALSE(engine::FileExists(file));
  EXPECT_EQ(testing_support::ReadRaw(folder / "Level.corrupt"), "copy 0");
  EXPECT_EQ(testing_support::ReadRaw(folder / "Level.corrupt.1"), "copy 1");
  EXPECT_EQ(testing_support::ReadRaw(folder / "Level.corrupt.9"), "copy 11");
  EXPECT_EQ(Listing().size(), 10u);

  engine::ScopedLogCapture cap;
  EXPECT_FALSE(engine::MoveAside(file, ".corrupt"));
  EXPECT_TRUE(cap.Contains(file.string(), engine::LogLevel::Error));
}

// A record write never blocks on what stands in the record's place, and
// replaces it; one that cannot reach the disk is logged and counted.
TEST_F(FileIO, AFifoInARecordsPlaceIsReplacedAndFailedWritesAreCounted) {
  const auto fifo = folder / "Player_Health";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_TRUE(engine::WriteTextFileAtomic(fifo, "{}"));
  EXPECT_TRUE(engine::FileExists(fifo));

  const int before = engine::FailedWrites();
  std::filesystem::create_directories(folder / "taken" / "full");
  EXPECT_FALSE(engine::WriteTextFileAtomic(folder / "taken", "{}"));
  EXPECT_EQ(engine::FailedWrites(), before + 1);
  // A file-size limit, as a full disk would: the write fails and is logged.
  engine::ScopedLogCapture cap;
  {
    testing_support::ScopedFileSizeLimit limit(4);
    EXPECT_FALSE(engine::WriteTextFileAtomic(folder / "Level", R"({"level":12})"));
  }
  EXPECT_TRUE(cap.Contains("Could not write " + (folder / "Level").string(), engine::LogLevel::Error));
  EXPECT_EQ(engine::FailedWrites(), before + 2);
  // Neither a protected path nor a write a test interrupts counts.
  engine::ProtectFromWrites(folder / "Kept");
  EXPECT_FALSE(engine::WriteTextFileAtomic(folder / "Kept", "{}"));
  testing_support::DropWritesAfter(0);
  EXPECT_FALSE(engine::WriteTextFileAtomic(folder / "Level", "{}"));
  testing_support::DropWritesAfter(-1);
  EXPECT_EQ(engine::FailedWrites(), before + 2);
}

// Whatever stands in an appended file's place (a FIFO, a folder, a link out
// of the folder) is refused at once with one log line for the run, and
// neither the append nor the torn-line repair touches what a link points to.
TEST_F(FileIO, AppendedFilesThatAreNotRegularFilesAreRefusedWithOneLine) {
  const auto outside = testing_support::UniqueTempFolder();
  std::filesystem::create_directories(outside);
  const std::string torn = std::string(1000, 'x');  // no line break: the repair would cut it all
  testing_support::WriteRaw(outside / "big", torn);
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a folder", [](const auto& p) { std::filesystem::create_directories(p); }},
      {"a link out of the folder", [&](const auto& p) { std::filesystem::create_symlink(outside / "big", p); }},
      {"a link to a FIFO", [&](const auto& p) {
         ASSERT_EQ(::mkfifo((outside / "fifo").c_str(), 0644), 0);
         std::filesystem::create_symlink(outside / "fifo", p);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = folder / ("events" + std::to_string(n++) + ".jsonl");
    c.make(path);
    EXPECT_FALSE(engine::RepairTornLastLine(path));
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(engine::AppendWhole(path, "{}\n", "analytics event a"));
    EXPECT_FALSE(engine::AppendWhole(path, "{}\n", "analytics event b"));
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.Contains("Could not write analytics event a to " + path.string() + ": it is ", engine::LogLevel::Error));
    EXPECT_EQ(testing_support::ReadRaw(outside / "big"), torn);
  }
  std::filesystem::remove_all(outside);
}

}  // namespace
