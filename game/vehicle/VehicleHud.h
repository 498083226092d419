#pragma once
// The displays that follow the player's vehicle in a battle: the crosshair
// and the attack ring around the vehicle.
#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class GameStateManager;
class InputHandler;
class LevelManager;

/// Shows while the screen is touched.
class Crosshair : public engine::Component {
 protected:
  void Awake() override;

 private:
  engine::Ref<InputHandler> inputHandler;
  engine::Ref<engine::CanvasGroup> canvasGroup;
};

/// The ring around the player's vehicle during a battle, off on the bonus
/// level and once the level's camp or monster shows itself.
class AttackRadius : public engine::Component {
 public:
  static constexpr double BOSS_LOOKUP_DELAY_MS = 150;

  engine::Ref<engine::Renderer> meshRenderer;

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  void SetRing(bool on);
  void FollowBoss();

  engine::Ref<LevelManager> levelManager;
  engine::Ref<GameStateManager> stateManager;
};

}  // namespace game
