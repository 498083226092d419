#include "game/ui/HudBars.h"

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/Format.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/HealthSource.h"

namespace game {

void FaceCamera(engine::Transform& t, const engine::Camera* camera) {
  if (!camera) return;
  engine::Vector3 d = camera->transform().position() - t.position();
  if (engine::SqrMagnitude(d) < 1e-8f) return;
  t.SetRotation(engine::LookRotation(d));
}

void BaseBar::Awake() { slider = GetComponentInChildren<engine::Slider>(true); }

void BaseBar::SetMaxValue(int _maxValue, int currentValue) {
  if (engine::Slider* s = slider.get()) {
    s->SetMaxValue(static_cast<float>(_maxValue));
    s->SetValueWithoutNotify(static_cast<float>(currentValue));
  }
  if (healthText) healthText->text = engine::Format("{0}", currentValue);
}

void BaseBar::SetCurrentValue(int currentValue) {
  if (engine::Slider* s = slider.get()) s->SetValueWithoutNotify(static_cast<float>(currentValue));
  if (healthText) healthText->text = engine::Format("{0}", currentValue);
}

void BossBar::Inject(engine::Container& c) { levelManager = c.Resolve<LevelManager>(); }

void BossBar::Awake() {
  BaseBar::Awake();
  BindService(*this);
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!isMiniboss && canvasGroup) canvasGroup->SetAlpha(0);
}

void BossBar::Start() { mainCamera = engine::Camera::main(); }

void BossBar::Update() {
  const LevelManager* levels = levelManager.get();
  if (isMiniboss || (levels && levels->IsBonusLevel())) FaceCamera(transform(), mainCamera.get());
}

void BossBar::SetCurrentValue(int currentValue) {
  BaseBar::SetCurrentValue(currentValue);
  if (currentValue <= 0 && canvasGroup) canvasGroup->SetAlpha(0);
}

void BossBar::SetSliderAplha(float _alpha) {
  if (canvasGroup) canvasGroup->SetAlpha(_alpha);
}

void PlayerBar::Inject(engine::Container& c) { stateManager = c.Resolve<GameStateManager>(); }

void PlayerBar::Awake() {
  BaseBar::Awake();
  mainCamera = engine::Camera::main();
  barGroup = GetComponent<engine::CanvasGroup>();
  if (barGroup) barGroup->SetAlpha(0);
}

void PlayerBar::OnEnable() {
  if (GameStateManager* state = stateManager.get()) {
    state->AttackStarted.Subscribe(*this, [this] {
      if (barGroup) barGroup->SetAlpha(1);
    });
    state->Fail.Subscribe(*this, [this] {
      if (barGroup) barGroup->SetAlpha(0);
    });
  }
  // The bar rides on its vehicle; without a model above it, no subscription.
  if (HealthSource* model = GetComponentInParent<HealthSource>())
    model->HealthAnnouncements().Subscribe(*this, [this](int health) {
      SetMaxValue(health, health);
      SetCurrentValue(health);
    });
}

void PlayerBar::LateUpdate() {
  if (!mainCamera) mainCamera = engine::Camera::main();
  FaceCamera(transform(), mainCamera.get());
}

void HealthBar::Inject(engine::Container& c) {
  PlayerBar::Inject(c);
  levelManager = c.Resolve<LevelManager>();
}

void HealthBar::Awake() {
  PlayerBar::Awake();
  BindService(*this);
}

void HealthBar::Start() {
  const LevelManager* levels = levelManager.get();
  if (levels && levels->IsBonusLevel()) gameObject().SetActive(false);
}

void HealthBar::SetCurrentValue(int currentValue) {
  BaseBar::SetCurrentValue(currentValue);
  if (currentValue <= 0 && canvasGroup) canvasGroup->SetAlpha(0);
}

void HealthBar::SetSliderAplha(float _alpha) {
  if (canvasGroup) canvasGroup->SetAlpha(_alpha);
}

}  // namespace game
