#pragma once
#include "game/battle/fighters/IAlive.h"

namespace game {

/// A fighter the player's vehicle can run over.
class ISmashable : public virtual IAlive {
 public:
  virtual void Smash() = 0;
};

}  // namespace game
