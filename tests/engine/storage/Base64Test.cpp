/*
 * Checks Base64 against known pairs in both directions, and that malformed text decodes to no
 * value.
 */
#include "engine/storage/Base64.h"

#include <gtest/gtest.h>

namespace {

// The test vectors of RFC 4648, both ways.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x00", "//4A"}};
  for (auto [plain, coded] : cases) {
    // The last case ends in a zero byte, where a C string length would stop, so its three bytes
    // are counted by hand.
    std::string bytes(plain, plain[0] == '\xff' ? 3 : std::char_traits<char>::length(plain));
    EXPECT_EQ(engine::Base64Encode(bytes), coded) << coded;
    EXPECT_EQ(engine::Base64Decode(coded), bytes) << coded;
  }
}

TEST(Base64, RefusesTextThatIsNotBase64) {
  // Covers missing, surplus and misplaced padding, foreign characters, and text after the padding.
  for (const char* bad : {"Zg=", "Zm9", "Zm9v!A==", "Z=g=", "=Zg=", "Zg===", "Zm 9v", "Zg==Zg=="})
    EXPECT_FALSE(engine::Base64Decode(bad).has_value()) << bad;
}

}  // namespace
