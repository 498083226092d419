#include "engine/ui/CanvasGroup.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

namespace {
// Calls `visit` on each enabled group on one object until it returns false
// (then returns false); `stop` tells whether one of them ignores its parents.
template <class F>
bool VisitGroupsOn(const GameObject& g, F& visit, bool& stop) {
  for (const auto& c : g.components()) {
    const CanvasGroup* group = detail::ComponentCast<CanvasGroup>(c.get());
    if (!group || !group->enabled()) continue;
    if (!visit(*group)) return false;
    stop = stop || group->ignoreParentGroups;
  }
  return true;
}

// Calls `visit` on each group that applies to `element`, nearest first, until
// it returns false.
template <class F>
void ForEachGroup(const GameObject& element, F&& visit) {
  for (const GameObject* g = &element; g; g = g->parent()) {
    bool stop = false;
    if (!VisitGroupsOn(*g, visit, stop) || stop) return;
  }
}

// The same over the groups gathered by GroupsAbove.
template <class F>
void ForEachGroup(const std::vector<CanvasGroup::Above>& groups, F&& visit) {
  bool stop = false;
  for (const CanvasGroup::Above& above : groups) {
    if (const CanvasGroup* group = above.group.get(); group && group->enabled()) {
      if (!visit(*group)) return;
      stop = stop || group->ignoreParentGroups;
    }
    if (above.last && stop) return;
  }
}

template <class Where>
bool Interactable(const Where& where) {
  bool allowed = true;
  ForEachGroup(where, [&](const CanvasGroup& g) {
    allowed = g.interactable;
    return allowed;
  });
  return allowed;
}
}  // namespace

void CanvasGroup::GroupsAbove(const GameObject& element, std::vector<Above>& out) {
  out.clear();
  for (const GameObject* g = &element; g; g = g->parent()) {
    const std::size_t first = out.size();
    for (const auto& c : g->components())
      if (auto* group = detail::ComponentCast<CanvasGroup>(c.get())) out.push_back({group, false});
    if (out.size() > first) out.back().last = true;
  }
}

bool CanvasGroup::AllowsInteraction(const std::vector<Above>& groups) { return Interactable(groups); }

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

bool CanvasGroup::AllowsInteraction(const GameObject& element) { return Interactable(element); }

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
