#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "support/TempDataFolder.h"

namespace {

class KeyValueStoreTest : public testing_support::TempDataFolderTest {
 protected:
  // Must match the name the store itself uses, since some tests put a file here before opening
  // one.
  std::filesystem::path File() const { return folder / "keyvalues.json"; }
};

TEST_F(KeyValueStoreTest, EveryChangePersistsAcrossReopen) {
  {
    // The block ends this store before the next is opened, so the reads below come from the file.
    engine::KeyValueStore store(folder);
    store.SetInt("coins", -250);
    store.SetFloat("volume", 0.1f);
    store.SetString("name", "Ana \"the\" Brave");
    store.SetInt("gone", 1);
    store.SetInt("retyped", 5);
    // The later call replaces both the value and its type.
    store.SetString("retyped", "five");
    store.DeleteKey("gone");
  }
  EXPECT_TRUE(engine::FileExists(File()));

  engine::KeyValueStore store(folder);
  EXPECT_EQ(store.GetInt("coins"), -250);
  EXPECT_EQ(store.GetFloat("volume"), 0.1f);
  EXPECT_EQ(store.GetString("name"), "Ana \"the\" Brave");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetString("retyped"), "five");

  store.DeleteAll();
  // The first store is still open here, so DeleteAll itself must have written the change.
  EXPECT_FALSE(engine::KeyValueStore(folder).HasKey("coins"));
}

TEST_F(KeyValueStoreTest, ReadingAsAnotherTypeOrAMissingKeyGivesTheDefault) {
  engine::KeyValueStore store(folder);
  store.SetInt("i", 3);
  store.SetFloat("f", 2.0f);  // a whole float must stay a float after reopening
  store.SetString("s", "7");

  engine::KeyValueStore reopened(folder);
  // The same checks run on the live store and on the reopened one, so types must hold in memory
  // and in the file alike.
  for (const auto* kv : {&store, &reopened}) {
    EXPECT_EQ(kv->GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(kv->GetString("i", "d"), "d");
    EXPECT_EQ(kv->GetInt("f", -1), -1);
    EXPECT_EQ(kv->GetFloat("f", -1.f), 2.0f);
    // Text that looks like a number is not parsed into one.
    EXPECT_EQ(kv->GetInt("s", -1), -1);
    EXPECT_EQ(kv->GetInt("missing", 9), 9);
    EXPECT_EQ(kv->GetString("missing"), "");
  }
}

TEST_F(KeyValueStoreTest, UnparsableFileIsMovedAsideAndTheStoreStartsEmpty) {
  for (const std::string& text : std::vector<std::string>{"{\"coins\": 5", "[1,2,3]", std::string(engine::MAX_RECORD_BYTES, ' ') + "{}"}) {
    std::filesystem::remove(File().string() + ".corrupt");
    testing_support::WriteRaw(File(), text);
    engine::ScopedLogCapture cap;
    engine::KeyValueStore store(folder);

    EXPECT_TRUE(cap.Contains(File().string(), engine::LogLevel::Error)) << text;
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_FALSE(engine::FileExists(File()));
    EXPECT_EQ(testing_support::ReadRaw(File().string() + ".corrupt"), text);

    store.SetInt("coins", 1);
    EXPECT_EQ(engine::KeyValueStore(folder).GetInt("coins"), 1);
  }
}

// A value of another type than the one asked for reads as the default, with
// one warning per key, as a record's field of the wrong type is logged.
TEST_F(KeyValueStoreTest, ReadingAKeyAsAnotherTypeIsLoggedOnce) {
  testing_support::WriteRaw(File(), R"({"TUTORIAL_END":"abc","volume":2,"name":1.5})");
  engine::KeyValueStore store(folder);
  engine::ScopedLogCapture cap;
  EXPECT_EQ(store.GetInt("TUTORIAL_END", 0), 0);
  EXPECT_EQ(store.GetInt("TUTORIAL_END", 0), 0);
  EXPECT_EQ(store.GetFloat("volume", 1.f), 1.f);
  EXPECT_EQ(store.GetString("name", "x"), "x");
  ASSERT_EQ(cap.lines().size(), 3u);
  EXPECT_TRUE(cap.Contains(File().string() + ": key 'TUTORIAL_END' = \"abc\" is not an integer; using 0",
                           engine::LogLevel::Warning));
  EXPECT_TRUE(cap.Contains("key 'volume' = 2 is not a number; using 1", engine::LogLevel::Warning));
  EXPECT_TRUE(cap.Contains("key 'name' = 1.5 is not a text; using \"x\"", engine::LogLevel::Warning));
}

TEST_F(KeyValueStoreTest, ForeignEntriesAreSkippedWithAWarning) {
  testing_support::WriteRaw(File(), R"({"ok":4,"flag":true,"big":3000000000,"huge":1e300,"list":[1],"nothing":null})");
  engine::ScopedLogCapture cap;
  engine::KeyValueStore store(folder);

  EXPECT_EQ(store.GetInt("ok"), 4);
  for (const char* key : {"flag", "big", "huge", "list", "nothing"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(cap.Contains(key, engine::LogLevel::Warning)) << key;
  }
  EXPECT_TRUE(engine::FileExists(File()));  // not a damaged file, so it stays
}

TEST_F(KeyValueStoreTest, PrefsFollowTheCurrentDataFolder) {
  engine::Prefs::SetInt("level", 12);
  // Read through a separate store, so the value must already be in the file.
  EXPECT_EQ(engine::KeyValueStore(folder).GetInt("level"), 12);

  const auto other = folder / "other";
  engine::DataFolder::Set(other);
  EXPECT_FALSE(engine::Prefs::HasKey("level"));
  // The same key with another type, so mixing up the two folders would show in the reads below.
  engine::Prefs::SetString("level", "elsewhere");

  engine::DataFolder::Set(folder);
  // Going back must bring up this folder's own values. DeleteAll then empties this folder only,
  // and the other keeps its text.
  EXPECT_EQ(engine::Prefs::GetInt("level"), 12);
  engine::Prefs::DeleteAll();
  EXPECT_FALSE(engine::KeyValueStore(folder).HasKey("level"));
  EXPECT_EQ(engine::KeyValueStore(other).GetString("level"), "elsewhere");
}

}  // namespace
