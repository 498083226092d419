#pragma once
// The seam between the targeting and the level's bosses.  A boss component
// (the Kaiju, the enemy camp) implements IBoss; the target holders look for
// the boss of each kind when they start and widen their ranges when it is
// revealed.  A boss that does not exist when a holder starts is not followed
// by that holder.
#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/event/Event.h"
#include "game/battle/fighters/IAlive.h"

namespace game {

SF_ENUM(BossKind, Kaiju = 0, Camp = 1)

class IBoss : public virtual IAlive {
 public:
  virtual BossKind GetBossKind() const = 0;
  /// Raised with the boss when it shows itself (the Kaiju comes out, the
  /// camp is shown).
  virtual engine::Event<IAlive&>& Revealed() = 0;

  /// The first active boss of that kind in the loaded scenes, or null.
  static IBoss* Find(BossKind kind) {
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return nullptr;
    for (IBoss* boss : e->FindObjectsOfType<IBoss>())
      if (boss->GetBossKind() == kind) return boss;
    return nullptr;
  }
};

}  // namespace game
