#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace testing_support {

/// Injects what a test built by hand, as a scene load does: every service of
/// the active scene offers itself, then every component there is injected.
inline void InjectAll(engine::Engine& e) {
  std::vector<engine::GameObject*> roots;
  for (const auto& root : e.activeScene().roots()) roots.push_back(root.get());
  e.activeScene().container().Inject(roots);
}

/// A fresh engine on the virtual clock for each test.
class EngineTest : public ::testing::Test {
 protected:
  void Advance(double seconds) { eng->Advance(seconds); }
  void Frame() { eng->Step(); }
  engine::GameObject& Make(const char* name) { return eng->CreateGameObject(name); }
  void InjectAll() { testing_support::InjectAll(*eng); }

  std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
  engine::ScopedLogCapture log;
};

}  // namespace testing_support
