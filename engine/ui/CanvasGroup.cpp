/*
 * Works out what the enabled groups on an element and its ancestors add up to. The static queries
 * share one upward walk, ForEachGroup, and differ in what their visitor gathers and when it stops.
 * Nothing is cached, so each call walks the parents again.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

namespace {
// Calls `visit` on each group that applies to `element`, nearest first, until
// it returns false.
template <class F>
void ForEachGroup(const GameObject& element, F&& visit) {
  for (const GameObject* g = &element; g; g = g->parent()) {
    bool stop = false;
    for (const auto& c : g->components()) {
      const CanvasGroup* group = detail::ComponentCast<CanvasGroup>(c.get());
      if (!group || !group->enabled()) continue;
      if (!visit(*group)) return;
      // Only noted here, so other groups on the same object are still visited before the walk
      // ends.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

bool CanvasGroup::AllowsInteraction(const GameObject& element) {
  bool allowed = true;
  ForEachGroup(element, [&](const CanvasGroup& g) {
    // Returning false at the first refusal ends the walk, so a group higher up can't overwrite it.
    allowed = g.interactable;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& element) {
  bool allowed = true;
  ForEachGroup(element, [&](const CanvasGroup& g) {
    allowed = g.blocksRaycasts;
    return allowed;
  });
  return allowed;
}

float CanvasGroup::EffectiveAlpha(const GameObject& element) {
  float alpha = 1;
  ForEachGroup(element, [&](const CanvasGroup& g) {
    // Two groups at 0.5 give 0.25.
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

}  // namespace engine
