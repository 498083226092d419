#pragma once
// Fades and gates a UI subtree.  Groups combine down the hierarchy: an element
// is interactable (or blocks rays) only if every enabled group on it and above
// it allows it, up to and including the first group that ignores its parents.
// Alpha does not gate anything: an invisible group still blocks rays.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  /// Clamped to [0, 1].
  void SetAlpha(float alpha);

  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static bool AllowsInteraction(const GameObject& element);
  /// A group on or above an element; `last` marks the last one of its object,
  /// where a group of that object that ignores its parents ends the walk.
  struct Above {
    Ref<CanvasGroup> group;
    bool last = false;
  };
  /// The groups on and above `element`, the nearest object's first, each
  /// object's in their order: what AllowsInteraction walks, kept by a caller
  /// while the hierarchy stays the same (every component or parent change
  /// moves its version).
  static void GroupsAbove(const GameObject& element, std::vector<Above>& out);
  /// AllowsInteraction for an element with these groups above it.
  static bool AllowsInteraction(const std::vector<Above>& groups);
  static bool AllowsRaycasts(const GameObject& element);
  /// The product of the group alphas that apply to `element`.
  static float EffectiveAlpha(const GameObject& element);

 private:
  float alpha_ = 1;
};

}  // namespace engine
