#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Without a running engine there is no version to go by: walked each time.
  const Engine* e = Engine::TryCurrent();
  if (!e) return CanvasGroup::AllowsInteraction(gameObject());
  if (!groupsAt_.Holds(e->hierarchyVersion())) {
    CanvasGroup::GroupsAbove(gameObject(), groups_);
    groupsAt_.Take(e->hierarchyVersion());
  }
  return CanvasGroup::AllowsInteraction(groups_);
}

}  // namespace engine
