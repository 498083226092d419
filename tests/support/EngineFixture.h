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

/// Injects what a test built by hand and kept across loads (it moved to the
/// kept scene in its creation step), as the load of the scene it was made in
/// would have: the kept scene's services offer themselves, then its components
/// are injected.
inline void InjectKept(engine::Engine& e) {
  std::vector<engine::GameObject*> roots;
  for (const auto& root : e.persistentScene().roots()) roots.push_back(root.get());
  e.persistentScene().container().Inject(roots);
}

/// A fresh engine on the virtual clock for each test.
class EngineTest : public ::testing::Test {
 protected:
  void Advance(double seconds) { eng->Advance(seconds); }
  void Frame() { eng->Step(); }
  engine::GameObject& Make(const char* name) { return eng->CreateGameObject(name); }
  void InjectAll() { testing_support::InjectAll(*eng); }
  void InjectKept() { testing_support::InjectKept(*eng); }

  std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
  engine::ScopedLogCapture log;
};

}  // namespace testing_support
