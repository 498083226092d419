#include "game/bosses/Live.h"

#include "engine/log/Debug.h"
#include "game/ui/HudBars.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"

namespace game {

void Live::Awake() { SetCurrentHealth(1); }

void Live::Start() {
  // The scene's boss bar, unless the template gave this boss one of its own.
  if (!bossBar) bossBar = BossBar::Instance();
  if (!isMiniBoss) StartRoutine(FollowVehicle());
}

// The vehicle is built after the level, so its model is awaited.
engine::Routine Live::FollowVehicle() {
  engine::WaitUntil vehicle{[] { return PlayerModel::Instance() != nullptr; }};
  co_await vehicle;
  if (PlayerModel* model = PlayerModel::Instance())
    model->HealthChanged.Subscribe(*this, [this](int h) { SetHealthOnEvent(h); });
}

engine::Transform& Live::TargetTransform() const {
  engine::Transform* t = targetPoint.get();
  return t ? *t : transform();
}

void Live::SetCurrentHealth(int value) {
  health = value;
  healthState.damageEvent();
  // A health set again below zero is no second death.
  if (health <= 0) healthState.Die(*this);
}

void Live::Fill(int h) {
  if (healthState.IsDead()) return;  // dead for good
  maxHealth = h;
  SetCurrentHealth(h);
  if (BossBar* bar = bossBar.get()) {
    bar->SetMaxValue(maxHealth, health);
    bar->SetCurrentValue(health);
    bar->SetSliderAplha(1);
  }
}

void Live::SetHealthOnEvent(int healthPoint) {
  engine::Debug::Log("Set Health");
  Fill(healthPoint);
}

void Live::SetHealthToMiniBoss() {
  PlayerController* player = PlayerController::Instance();
  PlayerModel* model = player ? player->GetPlayerModel() : nullptr;
  if (!model) {
    engine::Debug::LogError(engine::Format("Boss health on '{0}': no player's vehicle to copy", gameObject().name()));
    return;
  }
  Fill(model->HealthPoints());
}

void Live::GetDamage(int damagePoint) {
  if (healthState.IsDead()) return;
  SetCurrentHealth(Health::AfterHit(health, damagePoint));
  if (BossBar* bar = bossBar.get()) bar->SetCurrentValue(health);
}

}  // namespace game
