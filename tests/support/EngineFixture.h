#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace testing_support {

/// A fresh engine on the virtual clock for each test.
class EngineTest : public ::testing::Test {
 protected:
  void Advance(double seconds) { eng->Advance(seconds); }
  void Frame() { eng->Step(); }
  engine::GameObject& Make(const char* name) { return eng->CreateGameObject(name); }

  std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
  engine::ScopedLogCapture log;
};

}  // namespace testing_support
