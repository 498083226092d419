#pragma once
// Starts the social platform's SDK and stops the game's time while the
// platform hides the game.  Survives scene loads.
#include <memory>

#include "engine/core/Component.h"
#include "platform/ISocialPlatform.h"

namespace game {

class FacebookManager : public engine::Component {
 public:
  /// Null: the local platform.
  explicit FacebookManager(std::shared_ptr<platform::ISocialPlatform> platform = nullptr);

  void Awake() override;

 private:
  void InitCallback();
  void OnHideUnity(bool isGameShown);

  std::shared_ptr<platform::ISocialPlatform> platform_;
};

}  // namespace game
