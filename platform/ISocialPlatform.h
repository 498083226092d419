#pragma once
// The social platform's SDK: started once, it counts the app's activations
// and tells the game when the game is hidden behind the platform's own screens.
#include <functional>

namespace platform {

class ISocialPlatform {
 public:
  virtual ~ISocialPlatform() = default;

  virtual bool IsInitialized() const = 0;
  /// `onInitComplete` follows once the start has ended, on the main thread;
  /// IsInitialized then says whether it succeeded.  `onHide` is called with
  /// false when the platform hides the game and true when it shows it again.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHide) = 0;
  virtual void ActivateApp() = 0;
};

}  // namespace platform
