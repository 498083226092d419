#pragma once
// Base of the controls a player can press or drag.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/HierarchyStamp.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;

  /// Active and enabled, interactable itself, and allowed by every canvas group above.
  bool IsInteractable() const;

 private:
  // The canvas groups on and above this one, as the hierarchy stood at groupsAt_.
  mutable HierarchyStamp groupsAt_;
  mutable std::vector<CanvasGroup::Above> groups_;
};

}  // namespace engine
