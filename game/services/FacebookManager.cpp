#include "game/services/FacebookManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "platform/LocalSocialPlatform.h"

namespace game {

FacebookManager::FacebookManager(std::shared_ptr<platform::ISocialPlatform> platform)
    : platform_(platform ? std::move(platform) : std::make_shared<platform::LocalSocialPlatform>()) {}

void FacebookManager::Awake() {
  if (platform_->IsInitialized()) {
    platform_->ActivateApp();
  } else {
    // The SDK keeps its callbacks; they do nothing once this component is gone.
    engine::Ref<FacebookManager> self = this;
    platform_->Init(
        [self] {
          if (FacebookManager* m = self.get()) m->InitCallback();
        },
        [self](bool isGameShown) {
          if (FacebookManager* m = self.get()) m->OnHideUnity(isGameShown);
        });
  }
  engine::DontDestroyOnLoad(gameObject());
}

void FacebookManager::InitCallback() {
  // The callback carries no result, so the platform's own state tells success from failure.
  if (platform_->IsInitialized())
    platform_->ActivateApp();
  else
    engine::Debug::Log("Failed to Initialize the Facebook SDK");
}

// Showing the game again sets the scale to 1, whatever it was before.
void FacebookManager::OnHideUnity(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace game
