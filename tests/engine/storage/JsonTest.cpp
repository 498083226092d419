#include "engine/storage/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "support/LevelRecord.h"

namespace {

using testing_support::LevelRecord;
using testing_support::MapType;

// Fields deliberately not in alphabetical order: the text must follow the declaration.
struct Mixed {
  // Most defaults differ from zero or empty, so a missing key that wrongly reset its field would
  // be noticed.
  std::string zone = "start";
  float speed = 1.5f;
  int count = 7;
  bool enabled = true;
  MapType kind = MapType::Snow;
  std::vector<MapType> kinds;
  std::vector<LevelRecord> history;
  bool operator==(const Mixed&) const = default;
};
SF_RECORD(Mixed, zone, speed, count, enabled, kind, kinds, history)

TEST(Json, LevelRecordWritesTheExactCompactForm) {
  LevelRecord record{MapType::Plains, false, 1, 1};
  EXPECT_EQ(engine::ToJson(record), R"({"bonusMapType":0,"isBonusLevel":false,"level":1,"map":1})");
}

TEST(Json, RecordRoundTripsInDeclarationOrder) {
  // Quotes have to be escaped and 0.1f has no exact binary form; both must come back equal.
  Mixed record{"north \"gate\"", 0.1f, -42, false, MapType::Desert, {MapType::Snow, MapType::Plains},
               {{MapType::Snow, true, 3, 1}}};
  const std::string text = engine::ToJson(record);
  // Position 1 is right after the opening brace. In alphabetical order "zone" would come last.
  EXPECT_EQ(text.find("\"zone\""), 1u);
  EXPECT_LT(text.find("\"speed\""), text.find("\"count\""));
  EXPECT_NE(text.find(R"("kind":1,"kinds":[2,0])"), std::string::npos) << text;

  EXPECT_EQ(engine::FromJson<Mixed>(text), record);

  const std::string pretty = engine::ToJson(record, true);
  EXPECT_NE(pretty.find('\n'), std::string::npos);
  EXPECT_EQ(engine::FromJson<Mixed>(pretty), record);
}

TEST(Json, UnknownKeysAreIgnoredAndMissingKeysKeepDefaults) {
  // The unknown key holds an object, so its nested content has to be skipped as well.
  const Mixed loaded = engine::FromJson<Mixed>(R"({"count":3,"addedLater":{"x":1}})");
  Mixed expected;
  expected.count = 3;
  EXPECT_EQ(loaded, expected);
}

TEST(Json, BadTextOrWrongFieldTypeThrowsJsonErrorWithAReadableMessage) {
  // The first four are not one complete JSON text, the next two are valid JSON but not objects,
  // and the rest give a field the wrong type. No conversion is made: 1 is not taken for true.
  const char* cases[] = {
      "",
      "not json",
      R"({"count":3)",
      R"({"count":3} trailing)",
      "[1,2]",
      "null",
      R"({"count":"three"})",
      R"({"enabled":1})",
      R"({"zone":5})",
      R"({"kinds":[1,"Snow"]})",
      R"({"kinds":2})",
  };
  for (const char* text : cases) {
    try {
      engine::FromJson<Mixed>(text);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test too.
      ADD_FAILURE() << "no error for: " << text;
    } catch (const engine::JsonError& e) {
      const std::string message = e.what();
      EXPECT_FALSE(message.empty()) << text;
      EXPECT_NE(message.front(), '[') << message;  // the library's internal tag is stripped
    }
  }
}

}  // namespace
