#include "game/scenes/GameLoader.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/ui/Screen.h"
#include "game/progression/ADManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/GDPRManager.h"

namespace game {

void GameLoader::Inject(engine::Container& c) {
  adManager_ = c.Resolve<ADManager>();
  ads_ = c.Resolve<AdsManager>();
}

void GameLoader::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  Singleton::Awake();
  homeScene_ = engine::SceneManager::GetActiveScene().buildIndex();
  StartRoutine(WaitForAdsThenLoad());
}

engine::Routine GameLoader::WaitForAdsThenLoad() {
  co_await engine::WaitUntil{[this] { return ads_->Ready(); }};
  engine::Screen::sleepTimeout = engine::SleepTimeout::NEVER_SLEEP;
  if (adManager_) {
    ads_->CancelAllAds(true, true);
    engine::Debug::Log("Canceled all ads");
  } else {
    engine::Debug::LogError("ADS maanger dont exist");
  }
  LoadScene();
}

void GameLoader::LoadScene() {
  // The player must answer the terms screen before the game starts.
  if (termsScreen_ && !GDPRManager::IsAcceptGDPR()) {
    engine::Debug::Log("Waiting for the terms to be accepted");
    return;
  }
  const int active = engine::SceneManager::GetActiveScene().buildIndex();
  // Once the loader's scene has been left the game scene is loaded already.
  if (homeScene_ >= 0 && homeScene_ != active) return;
  engine::SceneManager::LoadScene(active + 1);
}

}  // namespace game
