#pragma once
#include "engine/core/Component.h"

namespace game {

/// What the game loader, kept for the whole run, offers the parts below it:
/// the developer switch and the load of the game scene.  The loader is bound
/// under this type beside its own.
class GameLoading {
 public:
  /// Whether the developer aids are on.
  virtual bool CheatIsEnabled() const = 0;
  /// Loads the scene after the loader's own, once per start, unless a terms
  /// screen still waiting for its answer holds it back.
  virtual void LoadScene() = 0;
  /// `screen` holds the load back while it lives and the terms are not
  /// accepted; it asks for the load itself once they are.
  virtual void HoldForTerms(const engine::Component& screen) = 0;

 protected:
  ~GameLoading() = default;
};

/// Whether the loader's developer switch is on (off when there is no loader).
inline bool DeveloperAidsOn(const GameLoading* loader) { return loader && loader->CheatIsEnabled(); }

}  // namespace game
