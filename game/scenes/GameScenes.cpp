#include "game/scenes/GameScenes.h"

namespace game {

namespace {
// Stands in for the loader until the start-up services exist: moves on to the
// scene after its own at the first frame.
struct LoadNextScene : engine::Component {
  void Start() override { engine::SceneManager::LoadScene(gameObject().scene()->buildIndex() + 1); }
};

void BuildLoader(engine::Scene& scene) { scene.CreateGameObject("GameLoader").AddComponent<LoadNextScene>(); }

void BuildGame(engine::Scene& scene) { scene.CreateGameObject("Level"); }
}  // namespace

std::vector<engine::SceneEntry> BuildList() { return {{"Loader", BuildLoader}, {"Game", BuildGame}}; }

}  // namespace game
