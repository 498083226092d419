#pragma once
// Advances every enabled Animator of one engine in the animation phase of its
// frame.  Each Engine owns its own (Engine::Module).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;

class AnimatorSystem : public EngineSystem {
 public:
  ~AnimatorSystem() override;
  /// The running engine's system, made on first use; null when no engine runs.
  static AnimatorSystem* Current();

  std::size_t animatorCount() const;
  void OnAnimate() override;

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);
  /// Warns once per function name that no target answered it.
  void Unanswered(std::string_view function, std::string_view objectName);

  std::vector<Animator*> animators_;  // null holes while a pass runs
  bool advancing_ = false;
  std::unordered_set<std::string> unanswered_;
};

}  // namespace engine
