#pragma once
// A content folder of its own for each test, removed afterwards: a test
// copies in the shipped files it needs, changes one, and reads what the load
// refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/FileIO.h"
#include "game/data/Content.h"
#include "support/TempDataFolder.h"

namespace data_test {

using Json = nlohmann::ordered_json;

class ContentFolderTest : public ::testing::Test {
 protected:
  ContentFolderTest() { std::filesystem::create_directories(dir); }
  ~ContentFolderTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  /// A shipped content file, parsed.
  static Json Shipped(const char* name) {
    return Json::parse(engine::ReadTextFile(game::Content::DefaultFolder() / name).value());
  }
  /// Copies the named shipped files into the folder, or every shipped .json
  /// file when none is named, over any copy changed before.
  void CopyShipped(std::initializer_list<const char*> names = {}) const {
    const auto shipped = game::Content::DefaultFolder();
    const auto over = std::filesystem::copy_options::overwrite_existing;
    for (const char* name : names) std::filesystem::copy_file(shipped / name, dir / name, over);
    if (names.size() == 0)
      for (const auto& f : std::filesystem::directory_iterator(shipped))
        if (f.path().extension() == ".json") std::filesystem::copy_file(f.path(), dir / f.path().filename(), over);
  }
  void Write(const char* name, const std::string& text) const { testing_support::WriteRaw(dir / name, text); }
  /// What `load` refuses as a content error, or "" when it loads.
  static std::string ErrorOf(const std::function<void()>& load) {
    try {
      load();
    } catch (const game::ContentError& e) {
      return e.what();
    }
    return "";
  }

  const std::filesystem::path dir = testing_support::UniqueTempFolder();
};

}  // namespace data_test
