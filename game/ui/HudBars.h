#pragma once
#include "engine/camera/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace game {

class GameStateManager;
class LevelManager;

/// A health slider with its number; it shows what fighters give it.
class BaseBar : public engine::Component {
 public:
  engine::Ref<engine::Text> healthText;

  virtual void SetMaxValue(int _maxValue, int currentValue);
  virtual void SetCurrentValue(int currentValue);
  engine::Slider* GetSlider() const { return slider.get(); }

 protected:
  void Awake() override;

  engine::Ref<engine::Slider> slider;
};

/// The level boss's health (camp, monster, mini-boss, bonus monster): the
/// scene's one boss bar, bound in its scene's container as a manager is.
class BossBar : public BaseBar, public SceneService<BossBar> {
 public:
  bool isMiniboss = false;

  void SetCurrentValue(int currentValue) override;
  void SetSliderAplha(float _alpha);
  engine::CanvasGroup* Group() const { return canvasGroup.get(); }
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<LevelManager> levelManager;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Camera> mainCamera;
};

/// A world-space bar that faces the camera: hidden until the attack, hidden
/// at a failure, refilled at every health change of the vehicle.
class PlayerBar : public BaseBar {
 public:
  engine::CanvasGroup* BarGroup() const { return barGroup.get(); }
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::CanvasGroup> barGroup;
  engine::Ref<GameStateManager> stateManager;
};

/// The bar over the player's vehicle, bound in its scene's container as a
/// manager is.
class HealthBar : public PlayerBar, public SceneService<HealthBar> {
 public:
  /// Hides the bar when the vehicle's health reaches 0.
  engine::Ref<engine::CanvasGroup> canvasGroup;

  void SetCurrentValue(int currentValue) override;
  void SetSliderAplha(float _alpha);
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<LevelManager> levelManager;
};

/// Turns `t` so its forward axis points at the camera.
void FaceCamera(engine::Transform& t, const engine::Camera* camera);

}  // namespace game
