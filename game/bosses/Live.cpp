#include "game/bosses/Live.h"

#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/ui/HudBars.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"

namespace game {

namespace {
// The player's vehicle as the unit registry lists it: its squad lists it as
// it starts, and the registry drops it at its death.
PlayerModel* ListedVehicleModel(const UnitManager* registry) {
  if (!registry) return nullptr;
  for (const auto& unit : registry->SupportUnits())
    if (auto* vehicle = dynamic_cast<PlayerController*>(unit.get())) return vehicle->GetPlayerModel();
  return nullptr;
}
}  // namespace

void Live::Inject(engine::Container& c) {
  // The scene's boss bar, unless the template gave this boss one of its own.
  if (!bossBar) bossBar = c.Resolve<BossBar>();
  unitManager = c.Resolve<UnitManager>();
}

// One point keeps it alive until the real health arrives.
void Live::Awake() { SetCurrentHealth(1); }

void Live::Start() {
  if (!isMiniBoss) StartRoutine(FollowVehicle());
}

// The vehicle is built after the level, so the registry is asked until it lists it.
engine::Routine Live::FollowVehicle() {
  engine::WaitUntil vehicle{[this] { return ListedVehicleModel(unitManager.get()) != nullptr; }};
  co_await vehicle;
  if (PlayerModel* model = ListedVehicleModel(unitManager.get()))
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
  PlayerModel* model = ListedVehicleModel(unitManager.get());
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
