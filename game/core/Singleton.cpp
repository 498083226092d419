#include "game/core/Singleton.h"

#include "engine/core/Engine.h"

namespace game {

std::array<engine::Scene*, 2> ServiceScenes() {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) return {nullptr, nullptr};
  return {&e->activeScene(), &e->persistentScene()};
}

}  // namespace game
