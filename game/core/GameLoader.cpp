#include "game/core/GameLoader.h"

#include "engine/log/Debug.h"
#include "engine/ui/Screen.h"
#include "game/progression/ADManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/GDPRManager.h"

namespace game {

void GameLoader::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  Singleton<GameLoader>::Awake();
  StartRoutine(WaitForAdsThenLoad());
}

engine::Routine GameLoader::WaitForAdsThenLoad() {
  co_await engine::WaitUntil{[] { return AdsManager::Ready(); }};
  engine::Screen::sleepTimeout = engine::SleepTimeout::NEVER_SLEEP;
  if (ADManager::Instance()) {
    AdsManager::CancelAllAds(true, true);
    engine::Debug::Log("Canceled all ads");
  } else {
    engine::Debug::LogError("ADS maanger dont exist");
  }
  LoadScene();
}

void GameLoader::LoadScene() {
  // The player must answer the terms screen before the game starts.
  if (GDPRManager::Waiting()) {
    engine::Debug::Log("Waiting for the terms to be accepted");
    return;
  }
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() + 1);
}

}  // namespace game
