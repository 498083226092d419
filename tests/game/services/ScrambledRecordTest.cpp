/*
 * Checks how small records are scrambled, stored under a preference key and read back. Save turns
 * a record into JSON, encrypts it with the default key and writes the text to Prefs, and Load goes
 * the same way in reverse, giving an empty optional when a step fails. The tests look at the
 * stored text by decrypting it themselves, or plant damaged text and watch both the result and the
 * log.
 */
#include "game/services/ScrambledRecord.h"

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "game/services/AFAttributionSetup.h"
#include "game/services/PlaytimeDataSaver.h"
#include "game/services/UtcText.h"
#include "game/services/XOREncryption.h"
#include "support/DataEngineFixture.h"

namespace {

using game::ScrambledRecord;
using game::XOREncryption;

// Covers empty text, multi-byte UTF-8 and raw bytes. The last text needs its explicit length of 3,
// as it begins with a null byte that would otherwise end it at once.
TEST(XOREncryption, ScramblingIsItsOwnInverse) {
  const std::string texts[] = {"", "a", "{\"datasList\":[]}", "Grüße, 戦車 🚀", std::string("\0\x01\xff", 3)};
  for (const std::string& text : texts) {
    for (const char* key : {"qvmz", "k", ""}) {
      std::string encrypted = XOREncryption::Encrypt(text, key);
      EXPECT_EQ(XOREncryption::Decrypt(encrypted, key), text) << text << " / " << key;
    }
  }
  // The key repeats from its first byte: "ab" over "\0\0\0" gives "aba".
  std::string zeros(3, '\0');
  // Encode works in place. A zero byte XORed with a key byte gives that key byte, so the result
  // shows the key as it was applied.
  XOREncryption::Encode(zeros, "ab");
  EXPECT_EQ(zeros, "aba");
}

class ScrambledRecordTest : public testing_support::DataEngineTest {};

TEST_F(ScrambledRecordTest, ARecordIsStoredScrambledAndReadBack) {
  game::ROFData limits;
  limits.monetizationNetworks = std::vector<std::string>{"netA", "netB"};
  ScrambledRecord::Save("afrofdataset", limits);

  std::string stored = engine::Prefs::GetString("afrofdataset");
  // Decrypting by hand pins the stored JSON itself. A check through Load alone would still pass if
  // Save and Load changed together, and records already on devices would no longer match.
  EXPECT_EQ(XOREncryption::Decrypt(stored, ScrambledRecord::DEFAULT_KEY), R"({"monetizationNetworks":["netA","netB"]})");
  auto back = ScrambledRecord::Load<game::ROFData>("afrofdataset");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->monetizationNetworks, limits.monetizationNetworks);

  // Saving again under the same key replaces the record. A list that is not set is written as null
  // instead of being left out.
  ScrambledRecord::Save("afrofdataset", game::ROFData{});
  EXPECT_EQ(XOREncryption::Decrypt(engine::Prefs::GetString("afrofdataset"), ScrambledRecord::DEFAULT_KEY),
            R"({"monetizationNetworks":null})");
}

// Damaged values count as no record, with a warning, and never throw.
TEST_F(ScrambledRecordTest, MissingEmptyOrDamagedValuesAreNoRecord) {
  // Encrypts broken JSON correctly, so that a case gets past the decoding and fails at the later
  // step it is meant for.
  auto scrambled = [](const std::string& json) { return XOREncryption::Encrypt(json, ScrambledRecord::DEFAULT_KEY); };
  struct Case {
    const char* what;
    std::string stored;
    bool logged;
  };
  // The cases fail one step later each time: decoding, parsing, text encoding, overall shape,
  // field type. An empty value counts as never stored and therefore gives no warning.
  const Case cases[] = {
      {"empty", "", false},
      {"not Base64", "%%%not base64%%%", true},
      {"not JSON", scrambled("{\"datasList\":[{"), true},
      {"not UTF-8", scrambled("{\"datasList\":\"\xff\xfe\"}"), true},
      {"wrong shape", scrambled("[1,2,3]"), true},
      {"wrong field type", scrambled(R"({"datasList":[{"cooldownGeneral":"sixty"}]})"), true},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a warning from the case before cannot satisfy this one.
    engine::ScopedLogCapture capture;
    engine::Prefs::SetString("afattrdataset2", c.stored);
    EXPECT_FALSE(ScrambledRecord::Load<game::ICDVariants>("afattrdataset2").has_value()) << c.what;
    EXPECT_EQ(capture.Contains("[Quillfen] Stored record afattrdataset2 is unreadable", engine::LogLevel::Warning),
              c.logged)
        << c.what;
  }
  EXPECT_FALSE(ScrambledRecord::Load<game::ICDVariants>("never_stored").has_value());

  // Values that do not fit, and dates that are not dates, are refused rather than converted.
  for (const char* json : {R"({"rewardsCounter":1e300})", R"({"intersCounter":4294967296})",
                           R"({"prevSessionsPlaytime":"long"})", R"({"installDate":"yesterday"})"}) {
    // 1e300 is far beyond an integer counter and 4294967296 is 2^32, one more than 32 bits can
    // hold. A silent conversion would turn such values into a wrong count.
    engine::Prefs::SetString("playtimedata", scrambled(json));
    EXPECT_FALSE(ScrambledRecord::Load<game::PlaytimeData>("playtimedata").has_value()) << json;
  }
}

// Pins names, order and number format of the stored fields. The date goes in with .5 s and is
// written with three decimals, .500Z, yet reads back as the same instant.
TEST_F(ScrambledRecordTest, ThePlaytimeRecordKeepsItsFieldsAndDate) {
  game::PlaytimeData data;
  data.rewardsCounter = 3;
  data.prevSessionsPlaytime = 812.4;
  data.installDate = *game::ParseUtcText("2024-01-15T10:20:30.5Z");
  game::PlaytimeDataSaver::SetSavedData(data);
  EXPECT_EQ(XOREncryption::Decrypt(engine::Prefs::GetString("playtimedata"), ScrambledRecord::DEFAULT_KEY),
            R"({"rewardsCounter":3,"intersCounter":0,"prevSessionsPlaytime":812.4,"tutorialComplete":false,)"
            R"("installDate":"2024-01-15T10:20:30.500Z"})");
  game::PlaytimeData back = game::PlaytimeDataSaver::SavedData();
  EXPECT_EQ(back.rewardsCounter, 3);
  EXPECT_EQ(back.prevSessionsPlaytime, 812.4);
  EXPECT_EQ(back.installDate, data.installDate);
}

}  // namespace
