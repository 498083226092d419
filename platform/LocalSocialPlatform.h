#pragma once
// Stand-in for the social platform's SDK on a desktop run: it starts at once,
// counts activations and never hides the game.
#include "platform/ISocialPlatform.h"

namespace platform {

class LocalSocialPlatform : public ISocialPlatform {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override;
  void ActivateApp() override { ++activations_; }
  int activations() const { return activations_; }

 private:
  bool initialized_ = false;
  int activations_ = 0;
};

}  // namespace platform
