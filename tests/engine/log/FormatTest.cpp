/*
 * Checks positional formatting, the names and order SF_ENUM gives an enum, and log capture
 * filtered by level.
 */
#include <gtest/gtest.h>

#include "engine/core/Enum.h"
#include "engine/log/Debug.h"
#include "engine/log/Format.h"

namespace {
SF_ENUM(Fruit, Apple = 1, Pear = 3, Plum = 7)
enum class Bare { A = 4 };
}  // namespace

TEST(Format, PositionalArgumentsWithBoolsAndEnums) {
  // Pear prints its name because SF_ENUM declared it; the plain enum falls back to its number, 4.
  EXPECT_EQ(engine::Format("{1} {0} {2} {3} {4}", 1.5, "x", true, Fruit::Pear, Bare::A), "x 1.5 True Pear 4");
  EXPECT_EQ(engine::Format("{0}", false), "False");
}

TEST(Enum, NextWrapsAndNamesResolve) {
  // Steps to the next declared value, so 1 goes to 3, not 2.
  EXPECT_EQ(engine::Next(Fruit::Apple), Fruit::Pear);
  EXPECT_EQ(engine::Next(Fruit::Plum), Fruit::Apple);
  EXPECT_EQ(engine::EnumName(Fruit::Plum), "Plum");
  ASSERT_EQ(engine::EnumValues<Fruit>().size(), 3u);
}

TEST(Debug, CaptureSeesLinesWithTheirLevel) {
  engine::ScopedLogCapture cap;
  engine::Debug::LogError("broken thing");
  engine::Debug::Log("fine thing");
  EXPECT_TRUE(cap.Contains("broken", engine::LogLevel::Error));
  EXPECT_FALSE(cap.Contains("fine", engine::LogLevel::Error));
  EXPECT_TRUE(cap.Contains("fine"));
}
