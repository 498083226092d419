#pragma once
// The seam between the targeting and the level's bosses.  A boss component
// (the Kaiju, the enemy camp) implements IBoss; the target holders look for
// the boss of each kind when they start and widen their ranges when it is
// revealed.  A boss that does not exist when a holder starts is not followed
// by that holder.
//
// Every boss lists itself with the running engine when it wakes (ListBoss from
// its Awake, which runs once its object is first active in a loaded scene), so
// a holder's search looks at the few bosses, not at the whole scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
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

  /// The first boss of that kind on an active object of the loaded scenes, in
  /// scene order (the active scene's hierarchy, then the kept objects'), or null.
  static IBoss* Find(BossKind kind);

 protected:
  /// Lists this boss, the component `self`, with the running engine.
  void ListBoss(engine::Component& self);
};

/// The bosses that woke in one engine, owned by it (Engine::Owned).
struct BossList {
  struct Entry {
    engine::Ref<IBoss> boss;
    engine::Ref<engine::Component> component;
  };
  std::vector<Entry> entries;
};

}  // namespace game
