#pragma once
// Base of the controls a player can press or drag.
#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;

  /// Active and enabled, interactable itself, and allowed by every canvas group above.
  bool IsInteractable() const;
};

}  // namespace engine
