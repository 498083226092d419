#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

/// The developer level selector: a panel of level buttons with an exit.
class LevelSelector : public engine::Component {
 public:
  // Editor values.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Button> exitButton;

  void Hide();

 protected:
  void Start() override;
};

}  // namespace game
