#pragma once
#include "engine/event/Event.h"

namespace game {

class IAlive;

/// What every fighter, the vehicle and every boss holds of its health: the
/// one hit rule, the dead flag and the two events.  The points themselves stay
/// where each owner keeps them (its model, or a boss's own count).
class Health {
 public:
  /// `points` after a hit of `damage`: a hit of zero or less takes nothing,
  /// a huge one stops at the int limit instead of wrapping.
  static int AfterHit(int points, int damage);

  bool IsDead() const { return dead; }
  /// True when `points` kill an owner that is still alive.
  bool Falls(int points) const { return points <= 0 && !dead; }
  /// Marks the owner dead and raises `deadEvent` with it the first time;
  /// true on that first call only.
  bool Die(IAlive& owner);
  /// Marks the owner dead without an event; a later `Die` still raises it once.
  void MarkDead() { dead = true; }

  engine::Event<IAlive&> deadEvent;
  /// Raised after a hit by the owners that count hits.
  engine::Event<> damageEvent;

 private:
  bool dead = false;
  bool deathRaised = false;
};

}  // namespace game
