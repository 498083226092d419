#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "game/battle/fighters/IAlive.h"

namespace game {

/// Removes a dead fighter (or a wreck part) from view: 3 s of game time after
/// each start it switches off the fighter's object and `unitTransform`'s, and
/// leaves a "Death Poof" there.  It starts on the death of the nearest fighter
/// at or above it, and a wreck part starts it again when it flies off.
class Disabler : public engine::Component {
 public:
  // Set by the template or by Init: what is switched off and where the smoke goes.
  engine::Ref<engine::Transform> unitTransform;

  static constexpr float COOLDOWN = 3;
  static constexpr const char* POOF_POOL = "Death Poof";

  void Init(engine::Transform& target) { unitTransform = &target; }
  void StartCooldownRoutine();
  /// The death event's handler: starts the removal and stops listening.
  void StartCooldownRoutine(IAlive& alive);
  IAlive* Unit() const { return unit.get(); }
  /// Removals started and not yet done.
  std::size_t PendingCount() const { return dueTimes.size(); }

 protected:
  void Awake() override;

 private:
  engine::Routine Removal();
  void Remove();

  engine::Ref<IAlive> unit;
  engine::Connection deadConnection;
  std::vector<double> dueTimes;  // game time, in start order
  engine::RoutineHandle routine;
};

}  // namespace game
