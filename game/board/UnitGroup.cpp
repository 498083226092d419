#include "game/board/UnitGroup.h"

#include "game/ui/HudCounters.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/core/GameStateManager.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/battle/fighters/UnitModel.h"

namespace game {

namespace {
// A copy of the template under `parent` at a local pose (a parent scaled to
// zero has no inverse), injected by `container` before its creation steps.
engine::GameObject* InstantiateLocal(engine::Container& container, std::string_view templateName,
                                     engine::Transform& parent, engine::Vector3 localPosition,
                                     engine::Quaternion localRotation) {
  auto root = engine::Templates::Build(templateName);
  if (!root) return nullptr;
  root->transform().SetLocalPosition(localPosition);
  root->transform().SetLocalRotation(localRotation);
  return &engine::Engine::Current().Spawn(std::move(root), &parent, &container);
}
}  // namespace

void UnitGroup::Inject(engine::Container& c) {
  stateManager = c.Resolve<GameStateManager>();
  unitManager = c.Resolve<UnitManager>();
}

void UnitGroup::Awake() {
  if (auto* state = stateManager.get()) state->AttackStarted.Subscribe(*this, [this] { OnAttack(); });
}

void UnitGroup::Start() {
  isGoldRank = currentLevel > 3;
  if (auto* stars = GetComponentInChildren<StarDisplay>(true)) stars->SetStars(currentLevel, isGoldRank);
  CreateUnits();
}

void UnitGroup::CreateUnits() {
  // The vehicle already exists, so it is only registered; it does not enter units, and UnitStats
  // is not raised.
  if (isPlayer) {
    if (unitManager && playerController) unitManager->AddUnit(*playerController);
    return;
  }
  // Level 3 gives three units, level 4 gives one gold unit and level 6 gives three.
  SpawnUnits(SquadSize(currentLevel));
  RaiseStats();
}

void VehicleGroup::CreateUnits() {
  if (isPlayer) return;
  SpawnUnits(1);
  RaiseStats();
}

void UnitGroup::SpawnUnits(int count) {
  if (!unitManager) return;
  const std::string& unitTemplate = unitManager->GetUnitPrefab(unitType);
  if (unitTemplate.empty()) return;
  if (count > static_cast<int>(positions.size())) {
    engine::Debug::LogError(engine::Format("Squad '{0}' has {1} positions for {2} units", name(), positions.size(), count));
    count = static_cast<int>(positions.size());
  }
  for (int i = 0; i < count; ++i) {
    engine::Transform* at = positions[i].get();
    if (!at) continue;
    // Placed by its local pose: a squad still growing in from scale 0 has no inverse.
    engine::GameObject* made = InstantiateLocal(gameObject().scene()->container(), unitTemplate, transform(),
                                                at->localPosition(), at->localRotation());
    auto* unit = made ? made->GetComponent<BaseUnit>() : nullptr;
    if (!unit) continue;
    if (auto* movement = made->GetComponent<CharacterMovement>()) movement->SetTarget(at);
    units.emplace_back(unit);
    unitManager->AddUnit(*unit);
  }
}

void UnitGroup::RaiseStats() {
  // The first unit's figures stand for the squad, as its units share one template.
  if (units.empty() || !units.front()) return;
  auto* model = units.front()->GetComponent<Model>();
  if (!model) return;
  UnitStats(model->healthPoints, model->damagePoints, *this);
}

// endScale counts only when hiding; showing returns to the remembered scale.
void UnitGroup::ScalingUnits(float endScale, float duration, bool outScale) {
  if (!outScale) {
    // Remember the scale only at the first hide, so a second hide cannot store the shrunk one.
    if (!hidden) {
      for (auto& u : units)
        if (u) {
          unitScale = u->transform().localScale();
          break;
        }
      hidden = true;
    }
  } else if (!hidden) {
    return;  // nothing was hidden
  } else {
    hidden = false;
  }
  for (auto& u : units) {
    if (!u) continue;
    engine::Transform& t = u->transform();
    // A hide still running would otherwise compete with the show for the same scale.
    engine::Tweens::KillTweensOf(t);
    engine::Vector3 target = outScale ? unitScale : engine::Vector3(endScale, endScale, endScale);
    engine::Tweens::Scale(t, target, duration);
  }
}

// A squad compared with itself passes below the top level, so callers must pass two different
// squads.
bool UnitGroup::CanUpgrade(const UnitGroup& other) const {
  return currentLevel < maxLevel && currentLevel == other.currentLevel && unitType == other.unitType;
}

void UnitGroup::SwitchOff() {
  if (unitManager)
    for (auto& u : units)
      if (u) unitManager->RemoveUnit(*u);
  gameObject().SetActive(false);
}

void UnitGroup::OnAttack() {
  // SwitchOff only deactivates a merged squad and keeps its units listed, so this check stops them
  // from walking off.
  if (!gameObject().activeInHierarchy()) return;
  for (auto& u : units) {
    if (!u) continue;
    u->ChangeState(UnitState::Walk);
    if (auto* movement = u->GetComponent<CharacterMovement>()) movement->DisableAgent(false);
  }
}

}  // namespace game
