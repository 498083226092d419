#pragma once
// A fresh engine on the virtual clock over a fresh data folder (and so a
// fresh key-value store), without the game's content.
#include <filesystem>

#include "engine/storage/DataFolder.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace testing_support {

class DataEngineTest : public EngineTest {
 protected:
  DataEngineTest() : folder(testsupport::UniqueTempFolder()) { engine::DataFolder::Set(folder); }
  ~DataEngineTest() override {
    eng.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::filesystem::path folder;
};

}  // namespace testing_support
