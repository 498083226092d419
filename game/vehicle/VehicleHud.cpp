#include "game/vehicle/VehicleHud.h"

#include "game/battle/targeting/IBoss.h"
#include "game/board/InputHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"

namespace game {

// ---------------------------------------------------------- crosshair

void Crosshair::Awake() {
  inputHandler = GetComponentInParent<InputHandler>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!inputHandler) return;
  inputHandler->OnTouchStarted.Subscribe(*this, [this] {
    if (canvasGroup) canvasGroup->SetAlpha(1);
  });
  inputHandler->OnTouchReleased.Subscribe(*this, [this] {
    if (canvasGroup) canvasGroup->SetAlpha(0);
  });
}

// -------------------------------------------------------- attack ring

void AttackRadius::Inject(engine::Container& c) {
  levelManager = c.Resolve<LevelManager>();
  stateManager = c.Resolve<GameStateManager>();
}

void AttackRadius::SetRing(bool on) {
  if (meshRenderer) meshRenderer->SetEnabled(on);
}

void AttackRadius::Start() {
  SetRing(false);
  if (stateManager)
    stateManager->AttackStarted.Subscribe(*this, [this] { SetRing(!(levelManager && levelManager->IsBonusLevel())); });
  // The level template's camp or monster needs a moment to exist.
  DelayCall(BOSS_LOOKUP_DELAY_MS, [this] { FollowBoss(); });
}

void AttackRadius::FollowBoss() {
  Level* level = levelManager ? levelManager->CurrentLevel() : nullptr;
  if (!level) return;
  BossKind kind;
  if (level->levelType == LevelType::CAMP)
    kind = BossKind::Camp;
  else if (level->levelType == LevelType::KAIJU)
    kind = BossKind::Kaiju;
  else
    return;
  // A level without its boss keeps the ring for the whole battle.
  IBoss* boss = IBoss::Find(kind);
  if (!boss) return;
  boss->Revealed().Subscribe(*this, [this](IAlive&) { SetRing(false); });
}

}  // namespace game
