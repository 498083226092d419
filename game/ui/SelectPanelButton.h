#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

/// Opens the developer level selector, only while the developer switch is on.
class SelectPanelButton : public engine::Component {
 public:
  // Editor values.
  engine::Ref<engine::CanvasGroup> canvasGroup;  // the level selector's
  engine::Ref<engine::Button> button;

 protected:
  void Start() override;
};

}  // namespace game
