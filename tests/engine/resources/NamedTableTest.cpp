// The engine's by-name table behind every kind of named asset.
#include "engine/resources/NamedTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

namespace {

struct Kind {
  int value = 0;
};

TEST(NamedTable, SetsReplacesFindsAndErasesByNameForTheRunningEngineOnly) {
  using Table = engine::NamedTable<Kind>;
  {
    engine::Engine eng;
    EXPECT_EQ(Table::Find("a"), nullptr);
    Table::Set("a", {1});
    Table::Set("a", {2});  // a second registration replaces the first
    Table::Set("b", {3});
    ASSERT_NE(Table::Find(std::string_view("a")), nullptr);
    EXPECT_EQ(Table::Find("a")->value, 2);
    EXPECT_TRUE(Table::Has("b"));
    EXPECT_FALSE(engine::NamedTable<std::string>::Has("a")) << "each kind has its own table";
    EXPECT_TRUE(Table::Erase("b"));
    EXPECT_FALSE(Table::Erase("b"));
    EXPECT_FALSE(Table::Has("b"));
  }
  engine::Engine next;
  EXPECT_FALSE(Table::Has("a")) << "the table goes with its engine";
}

TEST(NamedTable, EachKindKeepsWhatAMissingNameDoes) {
  engine::Engine eng;
  engine::ScopedLogCapture log;
  engine::Material::Register(engine::Material("Red", "Standard"));
  engine::Mesh::Register(engine::Mesh("Box", {{0, 0, 0}, {1, 2, 3}}));
  engine::AudioClip::Register("Shot", 0.5f);
  engine::Resources::Register<Kind>("Five", Kind{5});
  EXPECT_EQ(engine::Material::Find("Red").shader(), "Standard");
  EXPECT_EQ(engine::Mesh::Find("Box").vertexCount(), 2);
  EXPECT_TRUE(engine::AudioClip::Has("Shot"));
  ASSERT_NE(engine::Resources::Load<Kind>("Five"), nullptr);
  EXPECT_EQ(engine::Resources::Load<Kind>("Five")->value, 5);
  EXPECT_EQ(engine::Resources::Load<int>("Five"), nullptr) << "a resource is found by its type and name";

  EXPECT_EQ(engine::Material::Find("Blue").name(), "");
  EXPECT_EQ(engine::Mesh::Find("Ball").vertexCount(), 0);
  EXPECT_EQ(engine::AudioClip::Find("Boom").name(), "");
  EXPECT_EQ(engine::AudioClip::Find("").name(), "") << "quietly";
  EXPECT_EQ(engine::Templates::Build("Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("No material named 'Blue'; using an empty material"));
  EXPECT_TRUE(log.Contains("No mesh named 'Ball'; using an empty mesh"));
  EXPECT_TRUE(log.Contains("AudioClip 'Boom' not found"));
  EXPECT_TRUE(log.Contains("No resource named 'Five'"));
  EXPECT_TRUE(log.Contains("No template named 'Nothing'"));
}

}  // namespace
