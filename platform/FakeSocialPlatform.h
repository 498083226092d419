#pragma once
// The social platform's SDK for tests: the start ends, and the game is hidden
// or shown, when the test says so.
#include <functional>
#include <utility>

#include "platform/ISocialPlatform.h"

namespace platform {

class FakeSocialPlatform : public ISocialPlatform {
 public:
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override {
    ++initCalls;
    pendingInit = std::move(onInitComplete);
    hideCallback = std::move(onHide);
  }
  void ActivateApp() override { ++activations; }

  void CompleteInit(bool success) {
    initialized = success;
    if (auto done = std::exchange(pendingInit, nullptr)) done();
  }
  void SetGameShown(bool shown) {
    if (hideCallback) hideCallback(shown);
  }

  bool initialized = false;
  int initCalls = 0;
  int activations = 0;
  std::function<void()> pendingInit;
  std::function<void(bool)> hideCallback;
};

}  // namespace platform
