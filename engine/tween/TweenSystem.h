#pragma once
// Drives every tween of one Engine in the tween phase of its frame.  Each
// Engine owns its own (Engine::Module), made when the first tween is created
// and gone with the engine, so no tween outlives its engine.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Object;
namespace detail {
class TweenCore;
}

class TweenSystem : public EngineSystem {
 public:
  /// The running engine's system, made on first use; null when no engine runs.
  static TweenSystem* Current();

  /// Starts driving `tween` (in the next tween phase when added during one).
  void Add(std::shared_ptr<detail::TweenCore> tween);
  /// Kills the tweens bound to `target` (OnKill runs; with complete, they jump to
  /// their end and run OnComplete first).  Returns how many.
  int KillTweensOf(const Object& target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const Object& target) const;
  /// Tweens alive and driven on their own (tweens inside sequences not counted).
  std::size_t ActiveCount() const;

  void OnTween() override;

 private:
  template <class Match>
  int KillWhere(Match match, bool complete);
  void Compact();

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  int busy_ = 0;  // passes over tweens_ under way; compact only at 0
};

}  // namespace engine
