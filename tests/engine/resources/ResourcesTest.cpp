/*
 * Registers values under a name and loads them back as pointers, with the type as part of the key.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace {

struct Settings {
  int value = 0;
};

// The table is the running engine's: the next engine starts without these.
class Resources : public testing_support::EngineTest {};

TEST_F(Resources, LoadsByTypeAndNameAndWarnsForMissingOnes) {
  engine::Resources::Register("Main", Settings{7});
  // Must not replace the Settings entry of the same name.
  engine::Resources::Register("Main", std::string("other type, same name"));
  // Asserted, because the next line reads through the pointer.
  ASSERT_NE(engine::Resources::Load<Settings>("Main"), nullptr);
  EXPECT_EQ(engine::Resources::Load<Settings>("Main")->value, 7);
  EXPECT_EQ(*engine::Resources::Load<std::string>("Main"), "other type, same name");
  EXPECT_EQ(engine::Resources::Load<Settings>("Nope"), nullptr);
  EXPECT_TRUE(log.Contains("Nope", engine::LogLevel::Warning));
}

}  // namespace
